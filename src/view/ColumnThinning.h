#pragma once
// Min-max thinning of a line for a chart: the x range is cut into columns, and of each column
// only the point with the smallest and the one with the largest y stay, in the order of x. A
// line drawn through them covers, in every column, exactly the span the whole line covers
// there, so at a column per pixel nothing visible is lost.
//
// Columns start one x unit wide at the first point; when the points pass the last column,
// neighbours are merged in pairs and the width doubles. So between `columns` and
// 2 * `columns` columns cover the span of the points, adding a point costs O(1) amortised,
// and Points() costs O(columns) however many points were added. A line with one point per
// whole x over no more than 2 * `columns` units keeps every point.
#include <cstddef>
#include <vector>

namespace vost {

struct ChartPoint {
    double x = 0, y = 0;
    bool operator==(const ChartPoint&) const = default;
};

class ColumnThinning {
  public:
    // At least `columns` columns (one per pixel of the chart's width) cover the points.
    explicit ColumnThinning(std::size_t columns);

    // Points come in the order of x (the steps of one run); one before the first point is
    // counted in the first column, one without a finite x is left out.
    void Add(ChartPoint point);
    void Clear();

    std::vector<ChartPoint> Points() const;
    bool empty() const { return used_ == 0; }

  private:
    struct Column {
        ChartPoint lo, hi;
        std::size_t loOrder = 0, hiOrder = 0;  // which came first when the x are equal
        bool used = false;
    };
    void MergePairs();

    std::size_t capacity_;
    std::vector<Column> columns_;
    double origin_ = 0;
    double width_ = 1;
    std::size_t used_ = 0;  // points added
};

}  // namespace vost
