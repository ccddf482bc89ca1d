/*
 * Saves models to text and to disk, reads them back, and checks the bytes, the restored values and
 * the refusals. One small model of two cells and six nodes exists twice, as the ModelState from
 * WorkedExample() and as kWorkedExampleText, and many tests compare the two or edit the text
 * before reading it. Stored() turns a model into its file text, so a refused read is checked by
 * comparing that text before and after. Tests on disk work in dir_, made anew by SetUp and removed
 * by TearDown. The functions that read, write and build meshes return an optional message, where
 * no value means success.
 */
#include "model/ModelFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "TestFiles.h"
#include "WorkedExampleModel.h"
#include "model/DomainSetup.h"

#if defined(__unix__)
#include <unistd.h>
#endif

namespace vost {
namespace {

namespace fs = std::filesystem;
using testing::kWorkedExampleText;
using testing::Slurp;

// Two design cells on x 0..200, y 0..100, node 1 fixed in x and y, node 3 in y, -500 N in y
// on node 6, everything else at its start value.
ModelState WorkedExample() {
    // The start value of the element size is 100, so a corner at (200, 100) gives one row of two
    // columns. Nodes are numbered along x first: 1 to 3 at y = 0 and 4 to 6 at y = 100. In nodeFix
    // and nodeLoad the second index is 1 for x and 2 for y.
    ModelState m;
    EXPECT_FALSE(GenerateMesh(m, 200, 100).has_value());
    m.cellState(1, 1) = cell::kDesign;
    m.cellState(1, 2) = cell::kDesign;
    m.nodeFix(1, 1) = 1;
    m.nodeFix(1, 2) = 1;
    m.nodeFix(3, 2) = 1;
    m.nodeLoad(6, 2) = -500;
    return m;
}

// Gives one string that stands for everything the file stores, so two models can be compared in a
// single check. Results such as cellStress and the path in modelFilePath are not part of it; tests
// that care about them check them separately.
std::string Stored(const ModelState& m) {
    std::string text;
    EXPECT_FALSE(FormatModelFile(m, text).has_value());
    return text;
}

// Binary mode writes the bytes as given, so line ends, zero bytes and broken text reach the reader
// unchanged. An existing file is overwritten.
void Spit(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

class ModelFileTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = testing::FreshTestDirectory("vost-modelfile"); }
    void TearDown() override {
        // The error code overloads keep a failed cleanup from throwing out of TearDown. The
        // owner's rights are given back before the removal, because a directory without them could
        // not be emptied.
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // The order in which a directory is listed is unspecified, so callers compare the number of
    // names, or the names when just one is expected.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) {
            names.push_back(e.path().filename().string());
        }
        return names;
    }
    fs::path dir_;
};

TEST_F(ModelFileTest, WorkedExampleIsWrittenRecordByRecordInItsColumns) {
    const std::string path = Path("example.model");
    ASSERT_FALSE(WriteModelFile(WorkedExample(), path).has_value());
    const std::string text = Slurp(path);
    EXPECT_EQ(text, kWorkedExampleText);
    // 6 + R * C + 3 * N + E + 1 records, each ended by CR LF and no bare LF.
    std::size_t records = 0;
    // Here R = 1, C = 2, N = 6 and E = 2, which makes 6 + 2 + 18 + 2 + 1 = 29 records.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++records;
            EXPECT_EQ(text[i - 1], '\r');
        }
    }
    EXPECT_EQ(records, 29u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"example.model"});  // no temporary left
}

TEST_F(ModelFileTest, WorkedExampleReadsBackWithTheStoredMeshAndNoResults) {
    const std::string path = Path("example.model");
    Spit(path, kWorkedExampleText);
    ModelState m;
    // These fields get values other than those checked for a cleared model, so the checks after
    // the read can tell a field that was reset from one that was kept.
    m.mouseMode = mode::kLoad;
    m.stepCount = 7;
    m.loadX = 3;
    m.imageMode = 2;
    m.volume = 123;
    m.stressMax = 9;
    m.dofCount = 5;
    ASSERT_FALSE(ReadModelFile(m, path).has_value());
    EXPECT_EQ(Stored(m), kWorkedExampleText);
    EXPECT_EQ(m.domainDefined, kTrue);
    EXPECT_EQ(m.modelFilePath, path);
    // The third corner of element 2, whose corners are 2, 3, 6, 5.
    EXPECT_EQ(m.elementNode(2, 3), 6);
    EXPECT_EQ(m.nodeLoad(6, 2), -500);
    // The result arrays are sized for the model that was read, not left as they were. The stress
    // array has one more row and column than the grid of 1 x 2 cells, and nodeDisp has one row for
    // each of the 6 nodes.
    EXPECT_EQ(m.cellStress.hi1(), 2);
    EXPECT_EQ(m.cellStress.hi2(), 3);
    EXPECT_EQ(m.cellPotential(1, 2), 0);
    EXPECT_EQ(m.nodeDisp.hi1(), 6);
    // The old model's results, equation count and steps go with it.
    EXPECT_EQ(m.stepCount, 0);
    EXPECT_EQ(m.volume, 0);
    EXPECT_EQ(m.stressMax, 0);
    EXPECT_EQ(m.dofCount, 0);
    // What is not the model keeps its value.
    EXPECT_EQ(m.mouseMode, mode::kLoad);
    EXPECT_EQ(m.loadX, 3);
    EXPECT_EQ(m.imageMode, 2);
}

// The values are picked to need many digits, such as 1.0 / 3.0 and 0.1 + 0.2, or to lie at an end
// of a range, such as -32768 for epsilon. A single needs up to 9 significant digits to come back
// exactly and a double up to 17, so a writer that drops a digit fails here.
TEST_F(ModelFileTest, EveryNumberAndEveryCellStateSurvivesASaveAndRead) {
    ModelState m;
    m.elementSize = 0.1F;
    m.areaWidth = 3.3333333F;
    m.originRatioX = 0.49999997F;
    m.originRatioY = 1e-20F;
    m.domainXMin = -0.3F;
    m.domainYMin = 0.7F;
    // The element size and the lower left corner are set before this call because the mesh is
    // built from them. The domain spans 0.5 in x and 0.3 in y, so at 0.1 a cell the states set
    // below, up to row 3 and column 4, lie inside the grid.
    ASSERT_FALSE(GenerateMesh(m, 0.2F, 1.0F).has_value());
    m.cellState(1, 1) = cell::kRemoved;
    m.cellState(2, 3) = cell::kNonDesign;
    m.cellState(3, 4) = cell::kDesign;
    m.nodeLoad(4, 1) = 1.0 / 3.0;
    m.nodeLoad(5, 2) = -1.2345678901234567e-200;
    m.nodeXY(7, 1) = 0.1 + 0.2;
    m.nodeFix(2, 1) = 1;
    m.youngModulus = 2.1e5 / 7;
    m.poissonRatio = 0.29999999999999999;
    m.thickness = 1e300;
    m.stressTarget = 12.345678F;
    m.epsilon = -32768;
    m.lambda = 0.1F;

    const std::string path = Path("round.model");
    ASSERT_FALSE(WriteModelFile(m, path).has_value());
    ModelState back;
    ASSERT_FALSE(ReadModelFile(back, path).has_value());
    // Equal texts alone would not prove the round trip: if the writer lost digits, both texts
    // would lack the same ones. The comparisons with == below look at the values themselves.
    EXPECT_EQ(Stored(back), Stored(m));
    EXPECT_EQ(back.cellState, m.cellState);
    EXPECT_EQ(back.nodeXY, m.nodeXY);
    EXPECT_EQ(back.nodeLoad, m.nodeLoad);
    EXPECT_EQ(back.elementNode, m.elementNode);
    EXPECT_EQ(back.nodeFix, m.nodeFix);
    EXPECT_EQ(back.areaWidth, m.areaWidth);
    EXPECT_EQ(back.originRatioX, m.originRatioX);
    EXPECT_EQ(back.originRatioY, m.originRatioY);
    EXPECT_EQ(back.domainXMin, m.domainXMin);
    EXPECT_EQ(back.youngModulus, m.youngModulus);
    EXPECT_EQ(back.thickness, m.thickness);
    EXPECT_EQ(back.stressTarget, m.stressTarget);
    EXPECT_EQ(back.epsilon, m.epsilon);
    EXPECT_EQ(back.lambda, m.lambda);
}

// With no cells, nodes or elements the 6 + R * C + 3 * N + E + 1 records shrink to 7. Reading such
// a file still marks the domain as defined, although it holds no node.
TEST_F(ModelFileTest, SaveWithoutDomainHasCountsZeroAndReadsBack) {
    ModelState m;
    m.stressTarget = 5;
    const std::string path = Path("empty.model");
    ASSERT_FALSE(WriteModelFile(m, path).has_value());
    EXPECT_EQ(Slurp(path),
              "         2000,     100,      0.5,      0.5\r\n"
              "         0,        0\r\n"
              "         0,        0\r\n"
              "         0,        0\r\n"
              "         210000,   0.3,      1\r\n"
              "         0,        0\r\n"
              "         5,        1,        0.05\r\n");
    ModelState back;
    ASSERT_FALSE(ReadModelFile(back, path).has_value());
    EXPECT_EQ(back.nodeCount, 0);
    EXPECT_EQ(back.stressTarget, 5);
    EXPECT_EQ(back.domainDefined, kTrue);
}

TEST_F(ModelFileTest, SaveAfterClearModelWritesNoMeshRecords) {
    // Starts from a meshed model, so it shows that clearing also takes the counts back to zero;
    // stale counts would call for mesh records.
    ModelState m = WorkedExample();
    m.ClearModelData();
    const std::string path = Path("cleared.model");
    ASSERT_FALSE(WriteModelFile(m, path).has_value());
    ModelState back;
    ASSERT_FALSE(ReadModelFile(back, path).has_value());
    EXPECT_EQ(back.elementCount, 0);
}

TEST_F(ModelFileTest, SavingOverAnExistingFileReplacesIt) {
    const std::string path = Path("over.model");
    Spit(path, "old contents that are longer than nothing");
    ASSERT_FALSE(WriteModelFile(WorkedExample(), path).has_value());
    EXPECT_EQ(Slurp(path), kWorkedExampleText);
    EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(ModelFileTest, FailedSaveKeepsTheExistingFileAndLeavesNoTemporary) {
    const std::string path = Path("keep.model");
    Spit(path, kWorkedExampleText);
    ModelState broken = WorkedExample();
    // A coordinate that is not a number has no form in the file, so the save must be refused, and
    // before anything touches the good file already at the path.
    broken.nodeXY(3, 1) = std::numeric_limits<double>::quiet_NaN();
    const auto message = WriteModelFile(broken, path);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->title, kModelFileTitle);
    EXPECT_EQ(Slurp(path), kWorkedExampleText);
    EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(ModelFileTest, SaveRefusesADirectoryAMissingFolderAndAWriteProtectedFile) {
    fs::create_directory(dir_ / "folder.model");
    EXPECT_TRUE(WriteModelFile(WorkedExample(), Path("folder.model")).has_value());
    EXPECT_TRUE(fs::is_directory(dir_ / "folder.model"));
    EXPECT_TRUE(WriteModelFile(WorkedExample(), Path("missing/x.model")).has_value());
    // The one entry is folder.model, so neither refused save left a file behind.
    EXPECT_EQ(Entries().size(), 1u);

#if defined(__unix__)
    if (::geteuid() != 0) {  // root writes through any permission bit
        const std::string path = Path("locked.model");
        Spit(path, "locked");
        // Only the file is locked, while its directory stays writable. On Unix a rename could
        // replace the file all the same, as that needs rights on the directory alone; the save
        // must still respect the file's own protection.
        fs::permissions(path, fs::perms::owner_read);
        EXPECT_TRUE(WriteModelFile(WorkedExample(), path).has_value());
        EXPECT_EQ(Slurp(path), "locked");
        fs::permissions(path, fs::perms::owner_all);
    }
#endif
}

TEST_F(ModelFileTest, MissingFileAndDirectoryAreRefusedWithTheModelUnchanged) {
    ModelState m = WorkedExample();
    m.modelFilePath = "before";
    const std::string before = Stored(m);
    // Joining an empty name gives the directory with a separator at its end, so the third path is
    // a directory too, spelled as it would be if no file name was typed.
    for (const std::string& path : {Path("none.model"), dir_.string(), Path("")}) {
        const auto message = ReadModelFile(m, path);
        ASSERT_TRUE(message.has_value()) << path;
        EXPECT_EQ(message->title, kModelFileTitle);
        EXPECT_NE(message->text.find("ファイルを選んでください。"), std::string::npos);
        // Stored() does not cover the path, so modelFilePath gets its own check: a refused read
        // must not make the model point to the file that failed.
        EXPECT_EQ(Stored(m), before);
        EXPECT_EQ(m.modelFilePath, "before");
    }
}

// A damaged file: the worked example with one piece of text replaced.
struct DamagedFile {
    // Also used as the name of the test, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    const char* find;     // text of the worked example to replace (nullptr: cut the file)
    std::string replace;  // replacement, or the number of characters to keep when cutting
    const char* reason;   // a piece of the message that names what is wrong
};

// A number with a zero byte in it, as a whole record line.
constexpr char kZeroByteNumber[] = "2\0\x30\x30,      100\r\n";

// The fixture already brings the gtest base class through ModelFileTest. WithParamInterface adds
// only the parameter, where TestWithParam would bring in that base a second time.
class DamagedFileTest : public ModelFileTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedFileTest, IsRefusedWithTheModelUnchanged) {
    const DamagedFile& d = GetParam();
    std::string text = kWorkedExampleText;
    if (d.find == nullptr) {
        // Keeps the first characters of the text, as many as the number in replace says: 0 is
        // reported at record 1, and 879 at record 29, the last one.
        text.resize(std::stoul(d.replace));
    } else {
        // find returns the first match, so a row's text must be long enough to hit the intended
        // record; that is why many rows include leading blanks or the line end. If the worked
        // example changes and the text is no longer there, the test fails instead of reading an
        // undamaged file.
        const auto at = text.find(d.find);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(d.find).size(), d.replace);
        ASSERT_NE(d.replace, "");
    }
    const std::string path = Path("damaged.model");
    Spit(path, text);

    ModelState m;
    // The model in memory is 5 x 3 cells, unlike the 1 x 2 cells of the file, so even a partly
    // applied read would change the stored text. The potential and stress set below are not in
    // that text and are checked one by one.
    ASSERT_FALSE(GenerateMesh(m, 500, 300).has_value());
    m.cellState(2, 3) = cell::kNonDesign;
    m.cellPotential(1, 1) = 4;
    m.cellStress(1, 1) = 8;
    m.modelFilePath = "previous.model";
    const std::string before = Stored(m);

    const auto message = ReadModelFile(m, path);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->title, kModelFileTitle);
    EXPECT_NE(message->text.find(d.reason), std::string::npos) << message->text;
    EXPECT_EQ(Stored(m), before);
    EXPECT_EQ(m.cellPotential(1, 1), 4);
    EXPECT_EQ(m.cellStress(1, 1), 8);
    EXPECT_EQ(m.modelFilePath, "previous.model");
}

// Some rows pass a simpler check and need their own: -1 * -2 = 2 equals the element count, so the
// sign of the counts matters; 1E39 fits a double but not a single; 1e-50 is positive as a double
// and becomes 0 as a single; the turned corners name the right four nodes but start at the wrong
// one. The zero byte row takes sizeof minus 1 to drop the literal's own terminator, and passes a
// length so that the inner zero is kept.
INSTANTIATE_TEST_SUITE_P(
    ModelFile, DamagedFileTest,
    ::testing::Values(
        DamagedFile{"Empty", nullptr, "0", "第1レコード"},
        DamagedFile{"TruncatedInTheLoads", nullptr, "700", "途中で終わっています"},
        DamagedFile{"TruncatedBeforeTheParameters", nullptr, "879", "第29レコード"},
        DamagedFile{"LettersInANumber", "200,      100\r\n", "2O0,      100\r\n", "\"2O0\""},
        DamagedFile{"HexNumber", "         6,        2\r\n", "         0x6,      2\r\n",
                    "第6レコード"},
        DamagedFile{"DoubleComma", "         1,        2\r\n", "         1,,       2\r\n",
                    "値がありません"},
        DamagedFile{"IntegerAbove32767", "0,        1,        0.05", "0,        32768,    0.05",
                    "32768"},
        DamagedFile{"NodeCountOffTheGrid", "         6,        2\r\n", "         7,        2\r\n",
                    "節点数 7"},
        DamagedFile{"ElementCountOffTheGrid", "         6,        2\r\n",
                    "         6,        3\r\n", "要素数 3"},
        DamagedFile{"NegativeCounts", "         1,        2\r\n", "         -1,       -2\r\n",
                    "行数 -1"},
        DamagedFile{"RowsWithoutColumns", "         1,        2\r\n         0,        0\r\n",
                    "         0,        5\r\n         0,        0\r\n", "列数 5"},
        DamagedFile{"ConnectivityOutOfRange", "2,        2,        3,        6,        5",
                    "2,        2,        3,        7,        5", "節点番号 7"},
        DamagedFile{"UnknownCellState", "         1\r\n         1\r\n",
                    "         1\r\n         3\r\n", "セルの状態 3"},
        DamagedFile{"InfiniteReal", "6,        0,        -500", "6,        0,        -1E999",
                    "倍精度"},
        DamagedFile{"SingleOverflow", "         200,      100", "         1E39,     100", "単精度"},
        DamagedFile{"ZeroWidth", "         2000,", "         0,", "areaWidth"},
        DamagedFile{"NegativeElementSize", "2000,     100,", "2000,     -100,", "elementSize"},
        DamagedFile{"ElementSizeRoundingToZero", "2000,     100,", "2000,     1e-50,",
                    "第1レコード (1行目): 要素サイズ (elementSize) が小さすぎます"},
        DamagedFile{"ElementRecordsSwapped",
                    "1,        1,        2,        5,        4\r\n"
                    "         2,        2,        3,        6,        5",
                    "1,        2,        3,        6,        5\r\n"
                    "         2,        1,        2,        5,        4",
                    "第15レコード (15行目): 要素 1 の節点 2, 3, 6, 5 は格子のセルの角 1, 2, 5, 4"},
        DamagedFile{"ElementCornersTurned", "2,        2,        3,        6,        5",
                    "2,        3,        6,        5,        2",
                    "第16レコード (16行目): 要素 2 の節点 3, 6, 5, 2 は格子のセルの角 2, 3, 6, 5"},
        DamagedFile{"NodeCoordinateBeyondTheSingleRange", "2,        100,      0",
                    "2,        1e308,    0", "第10レコード (10行目): 節点 2 の座標 1e308"},
        DamagedFile{"ZeroByteInANumber", "200,      100\r\n",
                    std::string(kZeroByteNumber, sizeof kZeroByteNumber - 1),
                    "\"2\\x0000\" は数値ではありません。"},
        DamagedFile{"ControlByteInANumber", "200,      100\r\n", "2\x01\x30\x30,      100\r\n",
                    "\"2\\x0100\" は数値ではありません。"}),
    [](const auto& row) { return std::string(row.param.name); });

// Every text that rounds to a finite single is a single: what the writer gives for the
// largest single reads back; texts just beyond its rounding limit are refused.
TEST_F(ModelFileTest, TheLargestSingleSurvivesASaveAndRead) {
    ModelState m;
    ASSERT_FALSE(GenerateMesh(m, 500, 300).has_value());
    m.areaWidth = std::numeric_limits<Single>::max();
    std::string text;
    ASSERT_FALSE(FormatModelFile(m, text).has_value());
    // The written text is slightly above the largest single, about 3.40282347e38. The reader must
    // therefore round to a single first and then ask whether the result is finite; comparing the
    // unrounded number with the maximum would refuse the writer's own output.
    ASSERT_EQ(text.rfind("         3.4028235E+38,", 0), 0U) << text.substr(0, 40);
    ModelState back;
    const auto failure = ParseModelFile(back, text, "x.model");
    ASSERT_FALSE(failure.has_value()) << failure->text;
    EXPECT_EQ(back.areaWidth, std::numeric_limits<Single>::max());

    struct Case {
        const char* value;  // for the width, and negated for the lower left x of the domain
        bool read;
    };
    // The limit is the midpoint between the largest single and 2^128, about
    // 3.40282356779733662e38. The second text lies just below it and still rounds down to the
    // largest single; 3.4028236E+38 lies above it and would round to infinity.
    for (const Case c : {Case{"3.40282356e38", true}, Case{"3.4028235677973366e38", true},
                         Case{"3.4028236E+38", false}, Case{"1e39", false}}) {
        // Each value is tried in two places, so the negative end of the range is held to the same
        // limit. The first "2000" is the width, and the first blanks followed by "0," begin the
        // record with the lower left corner.
        for (const auto& [find, value] : {std::pair<std::string, std::string>{"2000", c.value},
                                          {"         0,", std::string("-") + c.value + ","}}) {
            std::string edited = kWorkedExampleText;
            edited.replace(edited.find(find), find.size(), value);
            ModelState read;
            EXPECT_EQ(!ParseModelFile(read, edited, "x.model").has_value(), c.read) << value;
        }
    }
}

// A "-0" in the file reads as the +0 that saving writes, so a save and a read give the
// model that was read, bit for bit (the undo state and the kept analysis compare bits).
TEST_F(ModelFileTest, ANegativeZeroReadsBackAsTheZeroThatIsWritten) {
    ModelState m;
    ASSERT_FALSE(GenerateMesh(m, 500, 300).has_value());
    // Only the last node gets a load, and the loads stand near the end of the file, so searching
    // from the back finds this "-100".
    m.nodeLoad(m.nodeCount, 2) = -100;
    std::string text;
    ASSERT_FALSE(FormatModelFile(m, text).has_value());
    const std::string load = "-100";
    const auto at = text.rfind(load);
    ASSERT_NE(at, std::string::npos);
    // The two blanks keep the replacement as long as the text it replaces, so nothing after it
    // moves.
    text.replace(at, load.size(), "-0  ");

    ModelState read;
    ASSERT_FALSE(ParseModelFile(read, text, "x.model").has_value());
    // -0.0 == 0.0 is true in C++, so an ordinary comparison could not see the difference; signbit
    // reads the sign itself.
    EXPECT_FALSE(std::signbit(read.nodeLoad(read.nodeCount, 2)));
    std::string again;
    ASSERT_FALSE(FormatModelFile(read, again).has_value());
    ModelState back;
    ASSERT_FALSE(ParseModelFile(back, again, "x.model").has_value());
    EXPECT_TRUE(back.nodeLoad == read.nodeLoad);
}

// A byte-order mark that an editor put in front is not part of the first value.
TEST_F(ModelFileTest, ALeadingByteOrderMarkIsSkipped) {
    ModelState plain;
    ASSERT_FALSE(ParseModelFile(plain, kWorkedExampleText, "x.model").has_value());
    ModelState marked;
    // The mark is the three bytes EF BB BF. Left in place, they would become part of the first
    // number, which would then be refused.
    const auto failure =
        ParseModelFile(marked, std::string("\xEF\xBB\xBF") + kWorkedExampleText, "x.model");
    ASSERT_FALSE(failure.has_value()) << failure->text;
    EXPECT_EQ(Stored(marked), Stored(plain));
}

// The reader stops after the last record: extra records, words, a cut-off record or bytes
// that are no text at all after it are not looked at, and the model is read as without them.
TEST_F(ModelFileTest, TextAfterTheLastRecordIsIgnored) {
    // The length 8 in the last entry keeps the text from ending at its leading zero byte.
    const std::string tails[] = {"         7\r\n", "notes: first try\r\n", "1,,\r\n2000, 1",
                                 std::string("\0\xff\x1a junk", 8)};
    for (const std::string& tail : tails) {
        const std::string path = Path("tail.model");
        Spit(path, kWorkedExampleText + tail);
        ModelState m;
        ASSERT_FALSE(ReadModelFile(m, path).has_value()) << tail;
        EXPECT_EQ(Stored(m), kWorkedExampleText) << tail;
    }
    // On the last record's own line the value must still be a number.
    std::string text = kWorkedExampleText;
    // rfind finds the last number of the file. Its line is still examined to the end, so letters
    // attached to the number are refused, while the same letters on a line of their own would be
    // ignored.
    text.replace(text.rfind("0.05"), 4, "0.05x");
    Spit(Path("tail.model"), text);
    ModelState m;
    EXPECT_TRUE(ReadModelFile(m, Path("tail.model")).has_value());
}

// Records are found by counting values, not lines: here the first record spans two lines, and the
// third and fourth share one. The text describes the worked example, so apart from one rounded
// field the model must store the same text as that example.
TEST_F(ModelFileTest, ReaderToleratesLineEndsBlanksLeadingPointsAndExponents) {
    // LF only, values split over lines and packed together, tabs, a leading point, exponents
    // with either letter, a real in an Integer field rounding half to even, Ctrl-Z at the end.
    const std::string text =
        "2E3 ,1e2,.5\n  0.5\n"
        "1\t,\t2\n"
        "0,0,200,100\n"
        "2.1E+05,0.3,1\n"
        "6,2,1,1\n"
        "1,0,0\n2,100,0\n3,200,0\n4,0,100\n5,100,100\n6,200,100\n"
        "1,1,2,5,4\n2,2,3,6,5\n"
        "1,1,1\n2,0,0\n3,0,1\n4,0,0\n5,0,0\n6,0,0\n"
        "1,0,0\n2,0,0\n3,0,0\n4,0,0\n5,0,0\n6,+0,-5e+2\n"
        "-0,0.5,.05\n\x1A";
    const std::string path = Path("tolerant.model");
    Spit(path, text);
    ModelState m;
    ASSERT_FALSE(ReadModelFile(m, path).has_value());
    std::string expected = kWorkedExampleText;
    // The 14 characters are "1,", eight blanks and "0.05". The file gives 0.5 for epsilon, which
    // lies halfway between 0 and 1 and goes to the even 0, where the worked example has 1.
    expected.replace(expected.find("1,        0.05"), 14, "0,        0.05");  // 0.5 -> 0
    EXPECT_EQ(Stored(m), expected);
}

TEST_F(ModelFileTest, IntegerFieldsRoundHalfToEven) {
    std::string text = kWorkedExampleText;
    // 2.5 tells the rules apart: half to even gives 2, while rounding half up would give 3. The
    // 0.5 of the test above gives 0 both when rounded to even and when cut off.
    text.replace(text.find("1,        0.05"), 1, "2.5");
    const std::string path = Path("half.model");
    Spit(path, text);
    ModelState m;
    ASSERT_FALSE(ReadModelFile(m, path).has_value());
    EXPECT_EQ(m.epsilon, 2);
}

// A directory, the name typed for the file, and the path expected from joining them.
struct JoinCase {
    const char* directory;
    const char* name;
    const char* path;
};

class BuildModelFilePathTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(BuildModelFilePathTest, JoinsWithOneSeparator) {
    EXPECT_EQ(BuildModelFilePath(GetParam().directory, GetParam().name), GetParam().path);
}

// A directory that already ends in a separator gets no second one, which covers the root "/" as
// well. An empty name still gets the separator, so the result names the directory and reading it
// is refused like any other directory.
INSTANTIATE_TEST_SUITE_P(
    ModelFile, BuildModelFilePathTest,
    ::testing::Values(JoinCase{"/home/u/models", "a.model", "/home/u/models/a.model"},
                      JoinCase{"/", "a.model", "/a.model"}, JoinCase{"/home/u/", "b", "/home/u/b"},
                      JoinCase{"/home/u", "", "/home/u/"},
                      // a typed absolute path is taken as it is; a relative one is joined
                      JoinCase{"/home/u", "/tmp/x.model", "/tmp/x.model"},
                      JoinCase{"/home/u", "sub/x.model", "/home/u/sub/x.model"}));

}  // namespace
}  // namespace vost
