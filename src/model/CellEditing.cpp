/*
 * Validates a rectangle against the model's limits before writing a state into its cells, so a
 * refusal returns a warning with nothing changed.
 */
#include "model/CellEditing.h"

#include <algorithm>

namespace vost {

std::optional<Message> SetCellRectangle(ModelState& m, CellRect cells, Integer newState) {
    // Sorts the corners: rows 5 and 2 give rowLow 2 and rowHigh 5.
    const auto [rowLow, rowHigh] = std::minmax(cells.row1, cells.row2);
    const auto [colLow, colHigh] = std::minmax(cells.col1, cells.col2);
    if (rowLow < 1 || colLow < 1 || rowHigh > m.rowCount || colHigh > m.colCount ||
        !m.cellState.contains(rowLow, colLow) || !m.cellState.contains(rowHigh, colHigh)) {
        return Warning(kCellNotInDomain);
    }
    for (int r = rowLow; r <= rowHigh; ++r) {
        for (int c = colLow; c <= colHigh; ++c) {
            m.cellState(r, c) = newState;
        }
    }
    return std::nullopt;
}

}  // namespace vost
