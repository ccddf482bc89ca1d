#include "export/Outline.h"

#include <cstdint>
#include <utility>

#include "model/CellParts.h"

namespace vost {

namespace {

// Directions of a grid edge, counter-clockwise: a left turn adds 1.
enum Direction : int { kEast = 0, kNorth = 1, kWest = 2, kSouth = 3 };
constexpr int kLeft = 1, kRight = 3;
constexpr int kStepI[4] = {1, 0, -1, 0};
constexpr int kStepJ[4] = {0, 1, 0, -1};

// A grid vertex (i, j): i = 0..colCount from the left, j = 0..rowCount from the bottom.
struct Vertex {
    int i = 0, j = 0;
    bool operator==(const Vertex&) const = default;
    Vertex Next(int d) const { return {i + kStepI[d], j + kStepJ[d]}; }
};

// The cells of the parts seen from the grid vertices: 0-based (row, column), outside the
// grid no material.
class PartGrid {
  public:
    explicit PartGrid(const ModelState& m) : parts_(m), rows_(m.rowCount), cols_(m.colCount) {}
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    int partCount() const { return parts_.count(); }
    int PartAt(int row, int col) const {
        return row >= 0 && row < rows_ && col >= 0 && col < cols_ ? parts_.of(row + 1, col + 1)
                                                                  : -1;
    }
    // The cell on the left of the edge leaving v in direction d.
    int PartLeftOf(Vertex v, int d) const {
        switch (d) {
            case kEast:
                return PartAt(v.j, v.i);
            case kNorth:
                return PartAt(v.j, v.i - 1);
            case kWest:
                return PartAt(v.j - 1, v.i - 1);
            default:
                return PartAt(v.j - 1, v.i);
        }
    }
    // The cell on the right of that edge.
    int PartRightOf(Vertex v, int d) const { return PartLeftOf(v.Next(d), (d + 2) % 4); }

  private:
    CellParts parts_;
    int rows_, cols_;
};

// The boundary edges (material on the left, none on the right) leaving each vertex, as bit
// sets of directions, and which of them a ring has taken already.
class EdgeSet {
  public:
    explicit EdgeSet(const PartGrid& g)
        : cols_(g.cols()),
          bits_(static_cast<std::size_t>(g.rows() + 1) * static_cast<std::size_t>(g.cols() + 1),
                0) {
        for (int j = 0; j <= g.rows(); ++j) {
            for (int i = 0; i <= g.cols(); ++i) {
                for (int d = 0; d < 4; ++d) {
                    const Vertex v{i, j};
                    if (g.PartLeftOf(v, d) >= 0 && g.PartRightOf(v, d) < 0) {
                        bits_[Index(v)] |= Bit(d, kBoundary);
                    }
                }
            }
        }
    }
    bool Untaken(Vertex v, int d) const {
        return (bits_[Index(v)] & (Bit(d, kBoundary) | Bit(d, kTaken))) == Bit(d, kBoundary);
    }
    bool IsBoundary(Vertex v, int d) const { return (bits_[Index(v)] & Bit(d, kBoundary)) != 0; }
    void Take(Vertex v, int d) { bits_[Index(v)] |= Bit(d, kTaken); }

  private:
    static constexpr int kBoundary = 0, kTaken = 4;
    static std::uint8_t Bit(int d, int group) {
        return static_cast<std::uint8_t>(1U << (d + group));
    }
    std::size_t Index(Vertex v) const {
        return static_cast<std::size_t>(v.j) * static_cast<std::size_t>(cols_ + 1) +
               static_cast<std::size_t>(v.i);
    }
    int cols_;
    std::vector<std::uint8_t> bits_;
};

// The direction in which a ring arriving at v in direction d goes on. Only at a pinch point
// are there two ways: around the material cell just passed (left) or around the empty cell
// (right); see the header for which one a ring takes.
int Continue(const PartGrid& g, const EdgeSet& edges, Vertex v, int d) {
    const int left = (d + kLeft) % 4, right = (d + kRight) % 4;
    const bool canLeft = edges.IsBoundary(v, left), canRight = edges.IsBoundary(v, right);
    if (canLeft && canRight) {
        return g.PartLeftOf(v, left) == g.PartLeftOf(v, right) ? right : left;
    }
    if (canLeft) {
        return left;
    }
    return edges.IsBoundary(v, d) ? d : right;
}

// Follows the ring from the edge (v0, d0) back to it and returns its corners, v0 first when
// it is one.
std::vector<Vertex> FollowRing(const PartGrid& g, EdgeSet& edges, Vertex v0, int d0) {
    std::vector<Vertex> corners{v0};
    Vertex v = v0;
    int d = d0;
    while (true) {
        edges.Take(v, d);
        v = v.Next(d);
        const int next = Continue(g, edges, v, d);
        if (v == v0 && next == d0) {
            if (d == d0) {
                corners.erase(corners.begin());  // the ring runs straight through v0
            }
            return corners;
        }
        if (next != d) {
            corners.push_back(v);
        }
        d = next;
    }
}

}  // namespace

Outline TraceOutline(const ModelState& m) {
    Outline outline;
    if (m.rowCount <= 0 || m.colCount <= 0) {
        return outline;
    }
    const PartGrid grid(m);
    EdgeSet edges(grid);
    outline.partCount = grid.partCount();
    std::vector<std::vector<OutlineLoop>> byPart(static_cast<std::size_t>(outline.partCount));
    const int nodesPerRow = m.colCount + 1;
    // Vertices in rows from the bottom: a part's first ring starts at the lower edge of its
    // lowest, leftmost cell, so it is the outer one.
    for (int j = 0; j <= grid.rows(); ++j) {
        for (int i = 0; i <= grid.cols(); ++i) {
            for (int d = 0; d < 4; ++d) {
                const Vertex v{i, j};
                if (!edges.Untaken(v, d)) {
                    continue;
                }
                OutlineLoop loop;
                loop.part = grid.PartLeftOf(v, d);
                auto& loops = byPart[static_cast<std::size_t>(loop.part)];
                loop.hole = !loops.empty();
                for (const Vertex corner : FollowRing(grid, edges, v, d)) {
                    const int node = corner.j * nodesPerRow + corner.i + 1;
                    loop.corners.push_back({m.nodeXY(node, 1), m.nodeXY(node, 2)});
                }
                loops.push_back(std::move(loop));
            }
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
