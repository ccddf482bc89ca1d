#include "model/CellParts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/DomainSetup.h"

namespace vost {
namespace {

// Cell states from a picture, top row first: '#' design, 'N' non-design, 'x' taken out,
// '.' empty.
ModelState Picture(const std::vector<std::string>& rows) {
    ModelState m;
    m.elementSize = 10;
    GenerateMesh(m, static_cast<Single>(rows.front().size() * 10),
                 static_cast<Single>(rows.size() * 10));
    for (int r = 1; r <= m.rowCount; ++r) {
        const std::string& line = rows[rows.size() - static_cast<std::size_t>(r)];
        for (int c = 1; c <= m.colCount; ++c) {
            const char ch = line[static_cast<std::size_t>(c - 1)];
            m.cellState(r, c) = ch == '#'   ? cell::kDesign
                                : ch == 'N' ? cell::kNonDesign
                                : ch == 'x' ? cell::kRemoved
                                            : cell::kEmpty;
        }
    }
    return m;
}

// The part numbers as a picture, top row first: a digit per material cell, '.' otherwise.
std::vector<std::string> Numbers(const ModelState& m, const CellParts& parts) {
    std::vector<std::string> rows;
    for (int r = m.rowCount; r >= 1; --r) {
        std::string line;
        for (int c = 1; c <= m.colCount; ++c) {
            const int part = parts.of(r, c);
            line += part < 0 ? '.' : static_cast<char>('0' + part);
        }
        rows.push_back(line);
    }
    return rows;
}

// Edges join, corners do not; the numbers follow the first cell of each part, rows from the
// bottom; design and non-design cells are both material, removed cells are not.
TEST(CellParts, JoinThroughEdgesNumberedFromTheBottomLeft) {
    const ModelState m = Picture({"#.N#", ".#x#", "#..N", "##.#"});
    const CellParts parts(m);
    EXPECT_EQ(parts.count(), 4);
    EXPECT_EQ(Numbers(m, parts), (std::vector<std::string>{"3.11", ".2.1", "0..1", "00.1"}));
}

TEST(CellParts, DamagedCellTableIsRefused) {
    ModelState m = Picture({"##"});
    m.cellState.resize(1, 1, 1, 1);
    EXPECT_THROW(CellParts{m}, IndexError);
}

}  // namespace
}  // namespace vost
