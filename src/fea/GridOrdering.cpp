#include "fea/GridOrdering.h"

#include <metis.h>

#include <algorithm>
#include <cstddef>
#include <future>
#include <system_error>
#include <thread>

namespace vost {

namespace {

// A rectangle of the node grid: columns i0..i1 - 1, rows j0..j1 - 1 (0-based), in a grid of
// `width` nodes a row.
struct Block {
    idx_t i0, i1, j0, j1;
    idx_t width;

    idx_t columns() const { return i1 - i0; }
    idx_t rows() const { return j1 - j0; }
    Index Node(idx_t i, idx_t j) const { return static_cast<Index>(j * width + i + 1); }
};

// METIS nested dissection of the nodes of one block, neighbours being nodes that share a cell.
bool OrderByLibrary(const Block& b, std::vector<Index>& out) {
    idx_t count = b.columns() * b.rows();
    std::vector<idx_t> start(static_cast<std::size_t>(count) + 1);
    std::vector<idx_t> neighbours;
    neighbours.reserve(static_cast<std::size_t>(count) * 8);
    for (idx_t j = 0; j < b.rows(); ++j) {
        for (idx_t i = 0; i < b.columns(); ++i) {
            start[static_cast<std::size_t>(j * b.columns() + i)] =
                static_cast<idx_t>(neighbours.size());
            for (idx_t dj = -1; dj <= 1; ++dj) {
                for (idx_t di = -1; di <= 1; ++di) {
                    const idx_t ni = i + di;
                    const idx_t nj = j + dj;
                    if ((di != 0 || dj != 0) && ni >= 0 && ni < b.columns() && nj >= 0 &&
                        nj < b.rows()) {
                        neighbours.push_back(nj * b.columns() + ni);
                    }
                }
            }
        }
    }
    start[static_cast<std::size_t>(count)] = static_cast<idx_t>(neighbours.size());
    idx_t options[METIS_NOPTIONS];
    METIS_SetDefaultOptions(options);
    options[METIS_OPTION_NUMBERING] = 0;
    std::vector<idx_t> perm(static_cast<std::size_t>(count));
    std::vector<idx_t> inverse(static_cast<std::size_t>(count));
    if (METIS_NodeND(&count, start.data(), neighbours.data(), nullptr, options, perm.data(),
                     inverse.data()) != METIS_OK) {
        return false;
    }
    out.reserve(out.size() + perm.size());
    for (const idx_t k : perm) {
        out.push_back(b.Node(b.i0 + k % b.columns(), b.j0 + k / b.columns()));
    }
    return true;
}

// Nested dissection of a block: the middle grid line across its longer side separates the
// two halves (a node's neighbours are at most one line away), which are ordered first, each
// on its own thread while `depth` lasts, and the line last. At depth 0, or for a small block,
// the library orders what is left.
bool OrderBlock(const Block& b, int depth, std::vector<Index>& out) {
    constexpr idx_t kSmallest = 64;
    if (depth == 0 || b.columns() < kSmallest || b.rows() < kSmallest) {
        return OrderByLibrary(b, out);
    }
    Block first = b;
    Block second = b;
    Block line = b;
    if (b.columns() >= b.rows()) {
        const idx_t middle = (b.i0 + b.i1) / 2;
        first.i1 = middle;
        second.i0 = middle + 1;
        line.i0 = middle;
        line.i1 = middle + 1;
    } else {
        const idx_t middle = (b.j0 + b.j1) / 2;
        first.j1 = middle;
        second.j0 = middle + 1;
        line.j0 = middle;
        line.j1 = middle + 1;
    }
    std::vector<Index> secondOrder;
    auto other =
        std::async(std::launch::async, [&] { return OrderBlock(second, depth - 1, secondOrder); });
    const bool firstDone = OrderBlock(first, depth - 1, out);
    const bool secondDone = other.get();
    if (!firstDone || !secondDone) {
        return false;
    }
    out.insert(out.end(), secondOrder.begin(), secondOrder.end());
    for (idx_t j = line.j0; j < line.j1; ++j) {
        for (idx_t i = line.i0; i < line.i1; ++i) {
            out.push_back(line.Node(i, j));
        }
    }
    return true;
}

// Levels of dissection done before the library takes over: enough for a part per core.
int ThreadLevels() {
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    int levels = 0;
    while ((1U << levels) < cores && levels < 6) {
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
