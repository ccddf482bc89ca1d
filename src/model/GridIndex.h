#pragma once
// The numbering of the grid mesh. Cells run row by row from the lower left: cell (row r,
// column c), 1-based, is element (r - 1) * colCount + c. Grid points run the same way over
// rowCount + 1 rows of colCount + 1 points: point (row j, column i) is node
// (j - 1) * (colCount + 1) + i.
namespace vost {

inline constexpr int ElementOfCell(int colCount, int row, int col) {
    return (row - 1) * colCount + col;
}

inline constexpr int NodeOfGridPoint(int colCount, int row, int col) {
    return (row - 1) * (colCount + 1) + col;
}

}  // namespace vost
