// The gallery of classic problems keeps what the README says of it: each example, run as
// scripts/gallery.sh runs it, settles at the documented step with the documented volume, in
// one held, edge-connected structure without loose cells.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ExampleModels.h"
#include "TestFiles.h"

namespace vost {
namespace {

namespace fs = std::filesystem;
using testing::Slurp;

// One README table row. The numbers stay text and are compared character by character with what
// the batch program prints, so 0.5 and 0.50 would differ.
struct Documented {
    std::string file;
    std::string steps;
    std::string startVolume;
    std::string volume;
};

// Splits a table row at its bars and trims spaces from each piece. A row "| a | b |" gives "",
// "a", "b": the empty piece before the first bar is kept, while nothing follows the last one.
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::istringstream in(row);
    for (std::string cell; std::getline(in, cell, '|');) {
        const auto first = cell.find_first_not_of(' ');
        const auto last = cell.find_last_not_of(' ');
        // A blank piece has no first character to trim to, and substr from npos would throw.
        cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    return cells;
}

// The rows of the table under a README heading: | `file` | steps | start volume | volume |.
std::vector<Documented> TableUnder(const std::string& heading) {
    std::istringstream in(Slurp(VOST_README));
    std::vector<Documented> rows;
    bool inGallery = false;
    for (std::string line; std::getline(in, line);) {
        // Every line starting with # switches the state, so a table ends at the next heading of
        // whatever level. The heading must match the whole line.
        if (line.rfind("#", 0) == 0) {
            inGallery = line == heading;
        } else if (inGallery && line.rfind("| `", 0) == 0) {
            const auto cells = Cells(line);  // cells[0] is before the first bar
            // Four columns plus the empty piece in front make five. The substr below strips the
            // backticks around the file name.
            if (cells.size() >= 5) {
                rows.push_back(
                    {cells[1].substr(1, cells[1].size() - 2), cells[2], cells[3], cells[4]});
            }
        }
    }
    return rows;
}

std::vector<Documented> GalleryTable() {
    return TableUnder("## Gallery of classic problems");
}

// Gives the value of key in a line of space-separated key=value fields, or "" if the key is
// absent. With "step=12 volume=0.5", "volume" is found by its leading space and gives "0.5";
// "step" has none and takes the branch for the start of the line, giving "12".
std::string Field(const std::string& line, const std::string& key) {
    // The leading space keeps a key from matching the tail of a longer one.
    const auto at = line.find(" " + key + "=");
    if (at == std::string::npos) {
        return line.rfind(key + "=", 0) == 0
                   ? line.substr(key.size() + 1, line.find(' ') - key.size() - 1)
                   : "";
    }
    const auto from = at + key.size() + 2;
    // For the last field find returns npos; the count is then huge and substr stops at the end of
    // the line.
    return line.substr(from, line.find(' ', from) - from);
}

// The material cells of a cells table form one piece, joined through shared edges.
bool OnePiece(const std::string& table) {
    std::set<std::pair<int, int>> cells;
    std::istringstream in(table);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        int r = 0, c = 0, state = 0;
        if (std::sscanf(line.c_str(), "%d,%d,%d", &r, &c, &state) == 3 && state > 0) {
            cells.insert({r, c});
        }
    }
    // An empty structure is not one piece, and the fill below needs a first cell to start from.
    if (cells.empty()) {
        return false;
    }
    // Flood fill from the first cell: the table is one piece exactly when the fill reaches as many
    // cells as there are. Cells (1,1) and (2,2) alone touch at a corner only, so it reaches one of
    // two and the result is false.
    std::set<std::pair<int, int>> seen;
    std::vector<std::pair<int, int>> stack{*cells.begin()};
    while (!stack.empty()) {
        const auto at = stack.back();
        stack.pop_back();
        // Neighbours are pushed unchecked, so positions without material and cells already visited
        // are dropped here; this is also what ends the loop.
        if (!cells.count(at) || !seen.insert(at).second) {
            continue;
        }
        for (auto [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            stack.push_back({at.first + dr, at.second + dc});
        }
    }
    return seen.size() == cells.size();
}

TEST(Gallery, EveryExampleIsInTheReadme) {
    const auto table = GalleryTable();
    std::vector<std::string> files;
    for (const auto& row : table) {
        files.push_back(row.file);
    }
    std::vector<std::string> gallery;
    for (const auto& example : examples::Gallery()) {
        gallery.push_back(example.file);
    }
    // Compares order as well as names, so the README rows must follow the order of Gallery().
    EXPECT_EQ(files, gallery);
}

// The large example's run is scripts/gallery.sh's; here its file reads, and one analysis (by
// the direct solver) gives the README's start volume, held and trusted.
TEST(Gallery, TheLargeExampleAnalysesAsTheReadmeSays) {
    const auto table = TableUnder("### A large example");
    // Must stop the test on failure, as table[0] is read next.
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].file, examples::Large().file);
    const fs::path dir = testing::FreshTestDirectory("vost-gallery");
    const std::string out = (dir / "out.txt").string();
    const std::string command = std::string("'") + VOST_BATCH + "' '" + VOST_EXAMPLES + "/" +
                                table[0].file + "' > '" + out + "'";
    // system returns a wait status, not the exit code; WEXITSTATUS means something only once
    // WIFEXITED holds.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    const std::string text = Slurp(out);
    const std::string line = text.substr(0, text.find('\n'));
    EXPECT_EQ(Field(line, "volume"), table[0].startVolume) << line;
    EXPECT_EQ(Field(line, "iterations"), "0") << line;
    EXPECT_EQ(Field(line, "converged"), "yes") << line;
    EXPECT_EQ(Field(line, "unheld"), "0") << line;
    fs::remove_all(dir);
}

class GalleryTest : public ::testing::TestWithParam<Documented> {};

// Runs the batch program on one README row until it reports a stable end, then checks the first,
// last and closing lines of its output and the cells table it wrote.
TEST_P(GalleryTest, SettlesWhereTheReadmeSaysInOneHeldPiece) {
    const Documented& row = GetParam();
    const fs::path dir = testing::FreshTestDirectory("vost-gallery");
    const std::string out = (dir / "out.txt").string();
    const std::string cells = (dir / "cells.csv").string();
    const std::string command = std::string("'") + VOST_BATCH + "' '" + VOST_EXAMPLES + "/" +
                                row.file + "' --until-stable 20 --steps 2500 --cells '" + cells +
                                "' > '" + out + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    std::vector<std::string> lines;
    std::istringstream in(Slurp(out));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // The first line, the line before the closing one and the closing line are read separately
    // below; with fewer than three lines they would overlap or not exist.
    ASSERT_GE(lines.size(), 3u);
    const std::string& closing = lines.back();
    const std::string& last = lines[lines.size() - 2];
    EXPECT_EQ(Field(closing, "end"), "stable") << closing;
    EXPECT_EQ(Field(closing, "step"), row.steps) << closing;
    EXPECT_EQ(Field(lines.front(), "volume"), row.startVolume) << lines.front();
    EXPECT_EQ(Field(last, "volume"), row.volume) << last;
    EXPECT_EQ(Field(last, "converged"), "yes") << last;
    EXPECT_EQ(Field(last, "unheld"), "0") << last;
    EXPECT_TRUE(OnePiece(Slurp(cells))) << row.file;
    // Reached only when no ASSERT has stopped the test, so a failed run leaves its output behind
    // to look at.
    fs::remove_all(dir);
}

// The cases come from the README itself. Were its table missing there would be no rows to run, and
// EveryExampleIsInTheReadme would fail instead.
INSTANTIATE_TEST_SUITE_P(Readme, GalleryTest, ::testing::ValuesIn(GalleryTable()),
                         [](const auto& row) {
                             std::string name;
                             // googletest does not accept dashes or dots in these names, so
                             // "half-beam.model" becomes "halfbeam".
                             for (char c : row.param.file.substr(0, row.param.file.find('.'))) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) {
                                     name += c;
                                 }
                             }
                             return name;
                         });

}  // namespace
}  // namespace vost
