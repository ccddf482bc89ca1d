#pragma once
// The parts of the material: active cells (cellState > 0) joined through shared edges. Two
// cells that meet only at a corner node belong to different parts, since a single node is a
// hinge for plane elements and a point of contact, not a joint, for an outline.
#include <cstdint>
#include <vector>

#include "model/ModelState.h"

namespace vost {

class CellParts {
  public:
    // Numbers the parts from 0 in the order of their first cell, rows from the bottom and
    // columns from the left. Throws IndexError when cellState does not fit the counts.
    explicit CellParts(const ModelState& model);

    int count() const { return count_; }
    // The part of cell (r, c), both from 1; -1 for a cell without material.
    int of(int r, int c) const { return label_[Index(r, c)]; }

  private:
    std::size_t Index(int r, int c) const {
        return static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(cols_) +
               static_cast<std::size_t>(c - 1);
    }
    void Flood(int r, int c, std::int32_t part);

    int rows_ = 0, cols_ = 0, count_ = 0;
    std::vector<std::int32_t> label_;  // -2 active and not yet reached, -1 no material
};

}  // namespace vost
