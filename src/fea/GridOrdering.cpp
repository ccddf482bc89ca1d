#include "fea/GridOrdering.h"

#include <metis.h>

#include <cstddef>
#include <future>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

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

// METIS nested dissection of a grid of columns x rows nodes, neighbours being nodes that
// share a cell: the local node numbers (row by row) in elimination order. Empty on failure.
std::vector<idx_t> LibraryOrder(idx_t columns, idx_t rows) {
    idx_t count = columns * rows;
    std::vector<idx_t> start(static_cast<std::size_t>(count) + 1);
    std::vector<idx_t> neighbours;
    neighbours.reserve(static_cast<std::size_t>(count) * 8);
    for (idx_t j = 0; j < rows; ++j) {
        for (idx_t i = 0; i < columns; ++i) {
            start[static_cast<std::size_t>(j * columns + i)] =
                static_cast<idx_t>(neighbours.size());
            for (idx_t dj = -1; dj <= 1; ++dj) {
                for (idx_t di = -1; di <= 1; ++di) {
                    const idx_t ni = i + di;
                    const idx_t nj = j + dj;
                    if ((di != 0 || dj != 0) && ni >= 0 && ni < columns && nj >= 0 && nj < rows) {
                        neighbours.push_back(nj * columns + ni);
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
        return {};
    }
    return perm;
}

// The library's orders of the block shapes of one grid. The graph of a block depends on its
// shape alone, and the halving leaves few shapes, so each is ordered once. The library's
// random generator is one state for the whole process, seeded at the start of every call:
// two calls at once would draw from each other's sequence and the order (so the last bits of
// every result) would change from run to run; so the calls take turns.
class BlockOrders {
  public:
    const std::vector<idx_t>* Of(idx_t columns, idx_t rows) {
        const std::lock_guard<std::mutex> turn(mutex_);
        auto& order = orders_[{columns, rows}];
        if (order.empty()) {
            order = LibraryOrder(columns, rows);
        }
        return order.empty() ? nullptr : &order;
    }

  private:
    std::mutex mutex_;
    std::map<std::pair<idx_t, idx_t>, std::vector<idx_t>> orders_;
};

bool OrderByLibrary(const Block& b, BlockOrders& orders, std::vector<Index>& out) {
    const std::vector<idx_t>* perm = orders.Of(b.columns(), b.rows());
    if (perm == nullptr) {
        return false;
    }
    out.reserve(out.size() + perm->size());
    for (const idx_t k : *perm) {
        out.push_back(b.Node(b.i0 + k % b.columns(), b.j0 + k / b.columns()));
    }
    return true;
}

// Nested dissection of a block: the middle grid line across its longer side separates the
// two halves (a node's neighbours are at most one line away), which are ordered first, each
// on its own thread while `depth` lasts, and the line last. At depth 0, or for a small block,
// the library orders what is left.
bool OrderBlock(const Block& b, int depth, BlockOrders& orders, std::vector<Index>& out) {
    constexpr idx_t kSmallest = 64;
    if (depth == 0 || b.columns() < kSmallest || b.rows() < kSmallest) {
        return OrderByLibrary(b, orders, out);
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
    auto other = std::async(std::launch::async,
                            [&] { return OrderBlock(second, depth - 1, orders, secondOrder); });
    const bool firstDone = OrderBlock(first, depth - 1, orders, out);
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

// Levels of dissection done before the library takes over. A fixed number, not one from the
// machine's cores: the order, and with it the last bits of every result, is the same on
// every machine.
constexpr int kDissectionLevels = 4;

}  // namespace

std::vector<Index> GridNodeOrder(Index rows, Index cols) {
    if (rows < 1 || cols < 1) {
        return {};
    }
    const Block grid{0, cols + 1, 0, rows + 1, cols + 1};
    std::vector<Index> order;
    order.reserve(static_cast<std::size_t>(grid.columns()) * static_cast<std::size_t>(grid.rows()));
    try {
        BlockOrders orders;
        if (!OrderBlock(grid, kDissectionLevels, orders, order)) {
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
