// A series folder that holds an earlier, longer series: its step files that the new
// collection does not list go, nothing else does.
#include "export/VtuSeries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "TestFiles.h"
#include "export/PatternModels.h"

namespace vost {
namespace {

namespace fs = std::filesystem;

// The temporary stream is closed at the end of the statement, so the text is on disk before the
// next step reads the folder. An existing file is replaced.
void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The timestep is the position in the list, not the step number, and names go in unescaped, so
// they must hold no XML special characters.
std::string Collection(const std::vector<std::string>& files) {
    std::string text = "<?xml version=\"1.0\"?>\n<VTKFile type=\"Collection\"><Collection>\n";
    for (std::size_t k = 0; k < files.size(); ++k) {
        text += "<DataSet timestep=\"" + std::to_string(k) + "\" file=\"" + files[k] + "\"/>\n";
    }
    return text + "</Collection></VTKFile>\n";
}

// A directory iterator gives entries in no fixed order; the set sorts them so that whole folders
// can be compared.
std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class EarlierSeries : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = testing::FreshTestDirectory("vost-series");
        dir_ = root_ / "series";
        fs::create_directories(dir_);
        model_ = testing::PatternModel({"##", "#."});
        testing::FillPatternResults(model_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Runs a new series of the analysis and steps 2 and 4 in the folder.
    VtuSeries RunShortSeries() {
        VtuSeries series(dir_.string());
        EXPECT_FALSE(series.Start());
        // The same model is added each time, since these tests look at which files exist. An empty
        // return value means that the step was written.
        for (const int step : {0, 2, 4}) {
            EXPECT_FALSE(series.Add(model_, step));
        }
        return series;
    }

    fs::path root_, dir_;
    ModelState model_;
};

TEST_F(EarlierSeries, OnlyTheStepFilesItListedAreRemoved) {
    std::vector<std::string> listed;
    // Steps 0, 10 and so on to 300 make 31 old files. Step 0 is written again by the new series,
    // so 30 are left over for removal.
    for (int step = 0; step <= 300; step += 10) {
        listed.push_back(VtuSeries::FileName(step));
        Write(dir_ / listed.back(), "old");
    }
    // Listed but not step files of this folder, or step files it did not list: all stay.
    for (const char* other : {"notes.vtu", "../outside.vtu", "sub/step-00001.vtu"}) {
        listed.push_back(other);
    }
    Write(root_ / "outside.vtu", "mine");
    Write(dir_ / "notes.vtu", "mine");
    // The name has the form of a step file, but the old collection does not list it, so the series
    // may not treat it as its own.
    Write(dir_ / "step-99999.vtu", "not listed");
    Write(dir_ / "readme.txt", "mine");
    Write(dir_ / "series.pvd", Collection(listed));

    const VtuSeries series = RunShortSeries();

    EXPECT_EQ(Names(dir_),
              (std::set<std::string>{"notes.vtu", "readme.txt", "series.pvd", "step-00000.vtu",
                                     "step-00002.vtu", "step-00004.vtu", "step-99999.vtu"}));
    EXPECT_TRUE(fs::exists(root_ / "outside.vtu"));
    // Step 0 is in both series, so its name alone proves nothing; the content shows that the old
    // file was replaced.
    EXPECT_NE(testing::Slurp(dir_ / "step-00000.vtu"), "old");
    // Entries passed over because of their name are not failures and must not be reported.
    EXPECT_TRUE(series.notRemoved().empty());
}

TEST_F(EarlierSeries, AFolderOfAStepFileNameStaysAndIsReported) {
    // The folder is empty, and std::filesystem::remove deletes empty folders, so it survives only
    // if the series tells folders from files before removing.
    fs::create_directories(dir_ / "step-00010.vtu");
    Write(dir_ / "series.pvd", Collection({"step-00000.vtu", "step-00010.vtu"}));

    const VtuSeries series = RunShortSeries();

    EXPECT_TRUE(fs::is_directory(dir_ / "step-00010.vtu"));
    // The list holds paths of leftovers alone: step 0, listed as well, was written again and is
    // not reported.
    ASSERT_EQ(series.notRemoved().size(), 1U);
    EXPECT_EQ(fs::path(series.notRemoved()[0]).filename(), "step-00010.vtu");
}

// A collection that cannot be read as one names nothing to remove.
TEST(ListedStepFiles, AreThoseOfAWellFormedCollectionOnly) {
    const std::string good = Collection({"step-00000.vtu", "step-00040.vtu", "x.vtu"});
    EXPECT_EQ(ListedStepFiles(good), (std::set<std::string>{"step-00000.vtu", "step-00040.vtu"}));
    // The closing tags and the line break take 24 characters. Cutting 20 leaves both step entries
    // intact but the document unclosed, and even entries read before the break must then not
    // count.
    EXPECT_TRUE(ListedStepFiles(good.substr(0, good.size() - 20)).empty());
    // This is well-formed XML with a step file name in it, but its type is not Collection.
    EXPECT_TRUE(ListedStepFiles("<VTKFile type=\"UnstructuredGrid\"><DataSet "
                                "file=\"step-00000.vtu\"/></VTKFile>")
                    .empty());
    EXPECT_TRUE(ListedStepFiles("").empty());
}

}  // namespace
}  // namespace vost
