#include "fea/GridOrdering.h"

#include <amd.h>

#include <cstddef>
#include <future>
#include <optional>
#include <system_error>

#include "fea/SolverThreads.h"

namespace vost {

namespace {

// A rectangle of the node grid: columns i0..i1 - 1, rows j0..j1 - 1 (0-based), in a grid of
// `width` nodes a row.
struct Block {
    int i0, i1, j0, j1;
    int width;

    int columns() const { return i1 - i0; }
    int rows() const { return j1 - j0; }
    Index Node(int i, int j) const { return static_cast<Index>(j * width + i + 1); }
};

// Approximate minimum degree order of the nodes of one block, neighbours being nodes that
// share a cell. The library keeps no state between calls, so blocks are ordered on several
// threads at once, and the order of a block is the same whatever runs beside it.
bool OrderByLibrary(const Block& b, std::vector<Index>& out) {
    const int count = b.columns() * b.rows();
    std::vector<int> start(static_cast<std::size_t>(count) + 1);
    std::vector<int> neighbours;
    neighbours.reserve(static_cast<std::size_t>(count) * 8);
    for (int j = 0; j < b.rows(); ++j) {
        for (int i = 0; i < b.columns(); ++i) {
            start[static_cast<std::size_t>(j * b.columns() + i)] =
                static_cast<int>(neighbours.size());
            for (int dj = -1; dj <= 1; ++dj) {
                for (int di = -1; di <= 1; ++di) {
                    const int ni = i + di;
                    const int nj = j + dj;
                    if ((di != 0 || dj != 0) && ni >= 0 && ni < b.columns() && nj >= 0 &&
                        nj < b.rows()) {
                        neighbours.push_back(nj * b.columns() + ni);
                    }
                }
            }
        }
    }
    start[static_cast<std::size_t>(count)] = static_cast<int>(neighbours.size());
    std::vector<int> perm(static_cast<std::size_t>(count));
    const int status =
        amd_order(count, start.data(), neighbours.data(), perm.data(), nullptr, nullptr);
    if (status != AMD_OK && status != AMD_OK_BUT_JUMBLED) {
        return false;
    }
    out.reserve(out.size() + perm.size());
    for (const int k : perm) {
        out.push_back(b.Node(b.i0 + k % b.columns(), b.j0 + k / b.columns()));
    }
    return true;
}

// Blocks whose shorter side is under kLeafSide nodes are not dissected further.
constexpr int kLeafSide = 16;

// One level of nested dissection: the middle grid line across the block's longer side
// separates the two halves (a node's neighbours are at most one line away).
struct Dissection {
    Block first, second, line;
};

std::optional<Dissection> Dissect(const Block& b) {
    if (b.columns() < kLeafSide || b.rows() < kLeafSide) {
        return std::nullopt;
    }
    Dissection d{b, b, b};
    if (b.columns() >= b.rows()) {
        const int middle = (b.i0 + b.i1) / 2;
        d.first.i1 = middle;
        d.second.i0 = middle + 1;
        d.line.i0 = middle;
        d.line.i1 = middle + 1;
    } else {
        const int middle = (b.j0 + b.j1) / 2;
        d.first.j1 = middle;
        d.second.j0 = middle + 1;
        d.line.j0 = middle;
        d.line.j1 = middle + 1;
    }
    return d;
}

// Nested dissection of a block: the two halves are ordered first and the line last; on a
// regular grid these lines are as good a separator as any. The library orders the blocks
// that are not dissected. The first `threadLevels` levels order their second half on a
// thread of its own; the order does not depend on them.
bool OrderBlock(const Block& b, int threadLevels, std::vector<Index>& out) {
    const auto d = Dissect(b);
    if (!d) {
        return OrderByLibrary(b, out);
    }
    if (threadLevels > 0) {
        std::vector<Index> secondOrder;
        auto other = std::async(std::launch::async, [&] {
            return OrderBlock(d->second, threadLevels - 1, secondOrder);
        });
        const bool firstDone = OrderBlock(d->first, threadLevels - 1, out);
        if (!other.get() || !firstDone) {
            return false;
        }
        out.insert(out.end(), secondOrder.begin(), secondOrder.end());
    } else if (!OrderBlock(d->first, 0, out) || !OrderBlock(d->second, 0, out)) {
        return false;
    }
    for (int j = d->line.j0; j < d->line.j1; ++j) {
        for (int i = d->line.i0; i < d->line.i1; ++i) {
            out.push_back(d->line.Node(i, j));
        }
    }
    return true;
}

// Marks the nodes of `b` with their part or line, the blocks left after `levels` levels of
// the dissection being the parts, and returns what `b` became: part p as p, line l as
// -2 - l. Parts and lines are numbered as the order meets them, a line after its halves.
int MarkParts(const Block& b, int levels, GridParts& parts) {
    const auto d = levels > 0 ? Dissect(b) : std::nullopt;
    if (!d) {
        for (int j = b.j0; j < b.j1; ++j) {
            for (int i = b.i0; i < b.i1; ++i) {
                parts.part[static_cast<std::size_t>(b.Node(i, j) - 1)] = parts.count;
            }
        }
        parts.partParent.push_back(kSeparator);
        return parts.count++;
    }
    const int first = MarkParts(d->first, levels - 1, parts);
    const int second = MarkParts(d->second, levels - 1, parts);
    const int line = static_cast<int>(parts.lineParent.size());
    parts.lineParent.push_back(kSeparator);
    for (const int half : {first, second}) {
        if (half >= 0) {
            parts.partParent[static_cast<std::size_t>(half)] = line;
        } else {
            parts.lineParent[static_cast<std::size_t>(-2 - half)] = line;
        }
    }
    for (int j = d->line.j0; j < d->line.j1; ++j) {
        for (int i = d->line.i0; i < d->line.i1; ++i) {
            parts.line[static_cast<std::size_t>(d->line.Node(i, j) - 1)] = line;
        }
    }
    return -2 - line;
}

// Levels of dissection that start threads: enough for a part per core that the process may
// use.
int ThreadLevels() {
    const int cores = AvailableCores();
    int levels = 0;
    while ((1 << levels) < cores && levels < 6) {
        ++levels;
    }
    return levels;
}

}  // namespace

std::vector<Index> GridNodeOrder(Index rows, Index cols) {
    if (rows < 1 || cols < 1) {
        return {};
    }
    const Block grid{0, cols + 1, 0, rows + 1, cols + 1};
    std::vector<Index> order;
    order.reserve(static_cast<std::size_t>(grid.columns()) * static_cast<std::size_t>(grid.rows()));
    try {
        if (!OrderBlock(grid, ThreadLevels(), order)) {
            return {};
        }
    } catch (const std::system_error&) {
        return {};  // no thread could be started
    }
    return order;
}

GridParts GridNodeParts(Index rows, Index cols, int levels) {
    GridParts parts;
    if (rows < 1 || cols < 1) {
        return parts;
    }
    const Block grid{0, cols + 1, 0, rows + 1, cols + 1};
    const auto nodes =
        static_cast<std::size_t>(grid.columns()) * static_cast<std::size_t>(grid.rows());
    parts.part.assign(nodes, kSeparator);
    parts.line.assign(nodes, kSeparator);
    MarkParts(grid, levels, parts);
    return parts;
}

std::vector<int> EquationLabels(const ModelState& m, const std::vector<int>& nodePart,
                                Index dofCount) {
    if (static_cast<std::size_t>(m.nodeCount) != nodePart.size()) {
        return {};
    }
    std::vector<int> part(static_cast<std::size_t>(dofCount), kSeparator);
    for (Index node = 1; node <= m.nodeCount; ++node) {
        for (int d = 1; d <= 2; ++d) {
            const Index k = m.nodeDof(node, d);
            if (k > 0 && k <= dofCount) {
                part[static_cast<std::size_t>(k - 1)] =
                    nodePart[static_cast<std::size_t>(node - 1)];
            }
        }
    }
    return part;
}

std::vector<Index> EquationOrder(const ModelState& m, const std::vector<Index>& nodeOrder,
                                 Index dofCount) {
    if (static_cast<std::size_t>(m.nodeCount) != nodeOrder.size()) {
        return {};
    }
    std::vector<Index> order;
    order.reserve(static_cast<std::size_t>(dofCount));
    std::vector<char> seen(static_cast<std::size_t>(dofCount) + 1, 0);
    for (const Index node : nodeOrder) {
        for (int d = 1; d <= 2; ++d) {
            const Index k = m.nodeDof(node, d);
            if (k == 0) {
                continue;
            }
            if (k < 0 || k > dofCount || seen[static_cast<std::size_t>(k)] != 0) {
                return {};
            }
            seen[static_cast<std::size_t>(k)] = 1;
            order.push_back(k);
        }
    }
    if (order.size() != static_cast<std::size_t>(dofCount)) {
        return {};
    }
    return order;
}

}  // namespace vost
