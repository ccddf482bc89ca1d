/*
 * Keeps the lowest and highest point of each x column while points stream in. Add finds the
 * column, calling MergePairs until the point fits under the capacity, and Points reads the columns
 * back from left to right.
 */
#include "view/ColumnThinning.h"

#include <algorithm>
#include <cmath>

namespace vost {

ColumnThinning::ColumnThinning(std::size_t columns)
    : capacity_(2 * std::max<std::size_t>(columns, 1)) {}

void ColumnThinning::Clear() {
    columns_.clear();
    origin_ = 0;
    width_ = 1;
    used_ = 0;
}

// Works in place: column k is written after 2k and 2k + 1 have been read. With an odd count the
// last column has no partner and is merged with an unused one. On equal y the earlier point stays.
void ColumnThinning::MergePairs() {
    const std::size_t half = (columns_.size() + 1) / 2;
    for (std::size_t k = 0; k < half; ++k) {
        Column merged = columns_[2 * k];
        const Column next = 2 * k + 1 < columns_.size() ? columns_[2 * k + 1] : Column{};
        if (!merged.used) {
            merged = next;
        } else if (next.used) {
            if (next.lo.y < merged.lo.y) {
                merged.lo = next.lo;
                merged.loOrder = next.loOrder;
            }
            if (next.hi.y > merged.hi.y) {
                merged.hi = next.hi;
                merged.hiOrder = next.hiOrder;
            }
        }
        columns_[k] = merged;
    }
    columns_.resize(half);
    width_ *= 2;
}

void ColumnThinning::Add(ChartPoint point) {
    if (!std::isfinite(point.x)) {
        return;  // has no column; the chart's points are finite
    }
    if (used_ == 0) {
        origin_ = point.x;
    }
    double slot = std::floor((point.x - origin_) / width_);
    // One merge may not be enough. With a capacity of 4, a point 9 units from the origin falls in
    // slot 9, then slot 4 at width 2, then slot 2 at width 4.
    while (slot >= static_cast<double>(capacity_)) {
        MergePairs();
        slot = std::floor((point.x - origin_) / width_);
    }
    const auto index = static_cast<std::size_t>(std::max(0.0, slot));
    if (index >= columns_.size()) {
        columns_.resize(index + 1);  // the columns a line has reached, up to the capacity
    }
    Column& column = columns_[index];
    // The count of points doubles as the order number, so it rises with each accepted point.
    const std::size_t order = used_++;
    if (!column.used) {
        column = Column{point, point, order, order, true};
        return;
    }
    if (point.y < column.lo.y) {
        column.lo = point;
        column.loOrder = order;
    }
    if (point.y > column.hi.y) {
        column.hi = point;
        column.hiOrder = order;
    }
}

std::vector<ChartPoint> ColumnThinning::Points() const {
    std::vector<ChartPoint> points;
    for (const Column& column : columns_) {
        if (!column.used) {
            continue;
        }
        // The same point is both lowest and highest, as in a column with one point or a flat
        // stretch; it is returned once.
        if (column.loOrder == column.hiOrder) {
            points.push_back(column.lo);
        } else if (column.loOrder < column.hiOrder) {
            points.push_back(column.lo);
            points.push_back(column.hi);
        } else {
            points.push_back(column.hi);
            points.push_back(column.lo);
        }
    }
    return points;
}

}  // namespace vost
