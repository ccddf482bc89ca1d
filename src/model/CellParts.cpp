/*
 * Labels connected groups of active cells by flood fill. The constructor first marks each active
 * cell as unreached, then scans in row order and starts a flood with the next number at each cell
 * still unreached. The marking pass must finish before the first flood, since a flood enters only
 * unreached cells.
 */
#include "model/CellParts.h"

#include <algorithm>
#include <utility>

namespace vost {

namespace {
constexpr std::int32_t kUnreached = -2;
constexpr std::int32_t kNoMaterial = -1;
}  // namespace

CellParts::CellParts(const ModelState& m)
    : rows_(std::max(0, static_cast<int>(m.rowCount))),
      cols_(std::max(0, static_cast<int>(m.colCount))),
      label_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), kNoMaterial) {
    for (int r = 1; r <= rows_; ++r) {
        for (int c = 1; c <= cols_; ++c) {
            if (IsActiveCell(m.cellState(r, c))) {
                label_[Index(r, c)] = kUnreached;
            }
        }
    }
    for (int r = 1; r <= rows_; ++r) {
        for (int c = 1; c <= cols_; ++c) {
            if (label_[Index(r, c)] == kUnreached) {
                Flood(r, c, count_++);
            }
        }
    }
}

void CellParts::Flood(int r0, int c0, std::int32_t part) {
    std::vector<std::pair<int, int>> pending{{r0, c0}};
    label_[Index(r0, c0)] = part;
    const auto reach = [&](int r, int c) {
        if (r >= 1 && r <= rows_ && c >= 1 && c <= cols_ && label_[Index(r, c)] == kUnreached) {
            // Labelled when pushed, not when popped, so a cell enters the list only once although
            // several neighbours may offer it.
            label_[Index(r, c)] = part;
            pending.emplace_back(r, c);
        }
    };
    while (!pending.empty()) {
        const auto [r, c] = pending.back();
        pending.pop_back();
        reach(r - 1, c);
        reach(r + 1, c);
        reach(r, c - 1);
        reach(r, c + 1);
    }
}

}  // namespace vost
