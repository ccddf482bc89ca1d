#include "fea/GridOrdering.h"

#include <amd.h>

#include <cstddef>
#include <future>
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

// Nested dissection of a block: the middle grid line across its longer side separates the
// two halves (a node's neighbours are at most one line away), which are ordered first and
// the line last; on a regular grid these lines are as good a separator as any. The library
// orders the blocks whose shorter side is under kLeafSide nodes. The first `threadLevels`
// levels order their second half on a thread of its own; the order does not depend on them.
bool OrderBlock(const Block& b, int threadLevels, std::vector<Index>& out) {
    constexpr int kLeafSide = 16;
    if (b.columns() < kLeafSide || b.rows() < kLeafSide) {
        return OrderByLibrary(b, out);
    }
    Block first = b;
    Block second = b;
    Block line = b;
    if (b.columns() >= b.rows()) {
        const int middle = (b.i0 + b.i1) / 2;
        first.i1 = middle;
        second.i0 = middle + 1;
        line.i0 = middle;
        line.i1 = middle + 1;
    } else {
        const int middle = (b.j0 + b.j1) / 2;
        first.j1 = middle;
        second.j0 = middle + 1;
        line.j0 = middle;
        line.j1 = middle + 1;
    }
    if (threadLevels > 0) {
        std::vector<Index> secondOrder;
        auto other = std::async(std::launch::async,
                                [&] { return OrderBlock(second, threadLevels - 1, secondOrder); });
        const bool firstDone = OrderBlock(first, threadLevels - 1, out);
        if (!other.get() || !firstDone) {
            return false;
        }
        out.insert(out.end(), secondOrder.begin(), secondOrder.end());
    } else if (!OrderBlock(first, 0, out) || !OrderBlock(second, 0, out)) {
        return false;
    }
    for (int j = line.j0; j < line.j1; ++j) {
        for (int i = line.i0; i < line.i1; ++i) {
            out.push_back(line.Node(i, j));
        }
    }
    return true;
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
