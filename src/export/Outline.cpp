#include "export/Outline.h"

#include <cstdint>
#include <utility>

namespace vost {

namespace {

// Directions of a grid edge, counter-clockwise: a left turn adds 1.
enum Direction : int { kEast = 0, kNorth = 1, kWest = 2, kSouth = 3 };
constexpr int kLeft = 1, kRight = 3;

// Grid vertices (i, j), i = 0..colCount, j = 0..rowCount, with the boundary edges that leave
// each vertex (material on the edge's left) as a bit set of directions.
class EdgeGrid {
  public:
    EdgeGrid(int rows, int cols)
        : cols_(cols), out_(static_cast<std::size_t>(rows + 1) * (cols + 1), 0) {}

    int Vertex(int i, int j) const { return j * (cols_ + 1) + i; }
    int I(int v) const { return v % (cols_ + 1); }
    int J(int v) const { return v / (cols_ + 1); }
    int Next(int v, int d) const {
        constexpr int di[4] = {1, 0, -1, 0};
        constexpr int dj[4] = {0, 1, 0, -1};
        return Vertex(I(v) + di[d], J(v) + dj[d]);
    }
    void Add(int v, int d) { out_[static_cast<std::size_t>(v)] |= Bit(d); }
    void Remove(int v, int d) { out_[static_cast<std::size_t>(v)] &= ~Bit(d); }
    bool Has(int v, int d) const { return (out_[static_cast<std::size_t>(v)] & Bit(d)) != 0; }
    int VertexCount() const { return static_cast<int>(out_.size()); }

  private:
    static std::uint8_t Bit(int d) { return static_cast<std::uint8_t>(1U << d); }
    int cols_;
    std::vector<std::uint8_t> out_;
};

// 4-connected parts of the active cells, numbered from 0 in the order of their lowest,
// then leftmost cell; -1 for cells without material. Indexed (r - 1) * cols + (c - 1).
std::vector<int> LabelParts(const ModelState& m, int& partCount) {
    const int rows = m.rowCount, cols = m.colCount;
    std::vector<int> label(static_cast<std::size_t>(rows) * cols, -1);
    const auto index = [cols](int r, int c) { return static_cast<std::size_t>(r) * cols + c; };
    partCount = 0;
    std::vector<std::pair<int, int>> stack;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (label[index(r, c)] >= 0 || !IsActiveCell(m.cellState(r + 1, c + 1))) {
                continue;
            }
            label[index(r, c)] = partCount;
            stack.assign(1, {r, c});
            while (!stack.empty()) {
                const auto [sr, sc] = stack.back();
                stack.pop_back();
                const std::pair<int, int> around[4] = {
                    {sr - 1, sc}, {sr + 1, sc}, {sr, sc - 1}, {sr, sc + 1}};
                for (const auto& [nr, nc] : around) {
                    if (nr >= 0 && nr < rows && nc >= 0 && nc < cols && label[index(nr, nc)] < 0 &&
                        IsActiveCell(m.cellState(nr + 1, nc + 1))) {
                        label[index(nr, nc)] = partCount;
                        stack.emplace_back(nr, nc);
                    }
                }
            }
            ++partCount;
        }
    }
    return label;
}

EdgeGrid BoundaryEdges(const ModelState& m, const std::vector<int>& label) {
    const int rows = m.rowCount, cols = m.colCount;
    const auto active = [&](int r, int c) {  // 0-based; outside the grid is empty
        return r >= 0 && r < rows && c >= 0 && c < cols &&
               label[static_cast<std::size_t>(r) * cols + c] >= 0;
    };
    EdgeGrid grid(rows, cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (!active(r, c)) {
                continue;
            }
            if (!active(r - 1, c)) {
                grid.Add(grid.Vertex(c, r), kEast);
            }
            if (!active(r, c + 1)) {
                grid.Add(grid.Vertex(c + 1, r), kNorth);
            }
            if (!active(r + 1, c)) {
                grid.Add(grid.Vertex(c + 1, r + 1), kWest);
            }
            if (!active(r, c - 1)) {
                grid.Add(grid.Vertex(c, r + 1), kSouth);
            }
        }
    }
    return grid;
}

// The cell on the left of the edge leaving vertex v in direction d (0-based row, column).
std::pair<int, int> CellLeftOf(const EdgeGrid& grid, int v, int d) {
    const int i = grid.I(v), j = grid.J(v);
    switch (d) {
        case kEast:
            return {j, i};
        case kNorth:
            return {j, i - 1};
        case kWest:
            return {j - 1, i - 1};
        default:
            return {j - 1, i};
    }
}

// Follows the boundary from the edge (v0, d0) back to it. At a vertex where two parts touch
// diagonally the left turn is taken, which keeps to the cell just passed: the two loops meet
// there without crossing. Returns the corners as grid vertices.
std::vector<int> FollowLoop(EdgeGrid& grid, int v0, int d0) {
    std::vector<int> corners;
    int v = v0, d = d0;
    int arriving = -1;  // direction of the edge into v; unknown at the start
    std::vector<std::pair<int, int>> steps;
    while (true) {
        steps.emplace_back(v, d);
        grid.Remove(v, d);
        v = grid.Next(v, d);
        const int order[3] = {(d + kLeft) % 4, d, (d + kRight) % 4};
        int next = -1;
        for (const int candidate : order) {
            if (grid.Has(v, candidate) || (v == v0 && candidate == d0)) {
                next = candidate;
                break;
            }
        }
        if (next < 0) {
            break;  // cannot happen on a closed boundary; ends the loop all the same
        }
        arriving = d;
        d = next;
        if (v == v0 && d == d0) {
            break;
        }
    }
    // A vertex is a corner where the direction changes (the start included).
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const int before = k == 0 ? arriving : steps[k - 1].second;
        if (before != steps[k].second) {
            corners.push_back(steps[k].first);
        }
    }
    return corners;
}

}  // namespace

Outline TraceOutline(const ModelState& m) {
    Outline outline;
    if (m.rowCount <= 0 || m.colCount <= 0) {
        return outline;
    }
    const std::vector<int> label = LabelParts(m, outline.partCount);
    EdgeGrid grid = BoundaryEdges(m, label);
    std::vector<std::vector<OutlineLoop>> byPart(static_cast<std::size_t>(outline.partCount));
    const int nodesPerRow = m.colCount + 1;
    for (int v = 0; v < grid.VertexCount(); ++v) {
        for (int d = 0; d < 4; ++d) {
            if (!grid.Has(v, d)) {
                continue;
            }
            const auto [r, c] = CellLeftOf(grid, v, d);
            OutlineLoop loop;
            loop.part = label[static_cast<std::size_t>(r) * m.colCount + c];
            for (const int corner : FollowLoop(grid, v, d)) {
                const int node = grid.J(corner) * nodesPerRow + grid.I(corner) + 1;
                loop.corners.push_back({m.nodeXY(node, 1), m.nodeXY(node, 2)});
            }
            auto& loops = byPart[static_cast<std::size_t>(loop.part)];
            loops.push_back(std::move(loop));
            // The scan meets a part's lowest, leftmost edge first: that is its outer loop.
        }
    }
    for (auto& loops : byPart) {
        for (auto& loop : loops) {
            outline.loops.push_back(std::move(loop));
        }
    }
    return outline;
}

double SignedArea(const OutlineLoop& loop) {
    const auto& p = loop.corners;
    double twice = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const OutlinePoint& a = p[k];
        const OutlinePoint& b = p[(k + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

}  // namespace vost
