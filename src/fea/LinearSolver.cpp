/*
 * Chooses a solver by equation count and keeps the direct solver's grid-dependent data between
 * analyses. The node order and node parts are each cached under the grid size, the parts also
 * under their level count, and are rebuilt when that key changes. UseDirectSolver records which
 * factorisation is in use, and the three statistics getters read from that one.
 */
#include "fea/LinearSolver.h"

#include "fea/GridOrdering.h"

namespace vost {

SolverKind SolverFor(SolverKind requested, Index equations) {
    if (requested != SolverKind::Automatic) {
        return requested;
    }
    return equations > kLargestIccgSystem ? SolverKind::Large : SolverKind::Iccg;
}

std::string SolverName(SolverKind kind) {
    switch (kind) {
        case SolverKind::Automatic:
            return "auto";
        case SolverKind::Iccg:
            return "iccg";
        case SolverKind::Large:
            return "large";
    }
    // Reached only by a value outside the enumerators.
    return {};
}

std::optional<SolverKind> SolverFromName(const std::string& name) {
    // Searching through SolverName keeps both directions on one spelling; the match is exact, so
    // "ICCG" gives nullopt.
    for (const SolverKind kind : {SolverKind::Automatic, SolverKind::Iccg, SolverKind::Large}) {
        if (name == SolverName(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

// The reference is to the cached vector, so a call for another size overwrites what an earlier
// caller still holds.
const std::vector<Index>& SolverContext::NodeOrder(Index rows, Index cols) {
    if (rows != orderRows_ || cols != orderCols_ || nodeOrder_.empty()) {
        nodeOrder_ = GridNodeOrder(rows, cols);
        orderRows_ = rows;
        orderCols_ = cols;
    }
    return nodeOrder_;
}

const GridParts& SolverContext::NodeParts(Index rows, Index cols, int levels) {
    // partLevels_ starts at -1, so a first request with levels 0 or more always computes.
    if (rows != partRows_ || cols != partCols_ || levels != partLevels_) {
        nodeParts_ = GridNodeParts(rows, cols, levels);
        partRows_ = rows;
        partCols_ = cols;
        partLevels_ = levels;
    }
    return nodeParts_;
}

void SolverContext::UseDirectSolver(bool inParts) {
    if (inParts) {
        cholesky_.Release();
    } else {
        subdomains_.Release();
    }
    lastInParts_ = inParts;
}

bool SolverContext::reusedAnalysis() const {
    return lastInParts_ ? subdomains_.reusedAnalysis() : cholesky_.reusedAnalysis();
}

double SolverContext::factorEntries() const {
    return lastInParts_ ? subdomains_.factorEntries() : cholesky_.factorEntries();
}

double SolverContext::factorFlops() const {
    return lastInParts_ ? subdomains_.factorFlops() : cholesky_.factorFlops();
}

int SubdomainLevels(Index rows, Index cols) {
    // Parts of a few thousand nodes: small enough that one factorises in a few milliseconds,
    // large enough that the fronts above them stay few.
    constexpr double kPartNodes = 4500;
    constexpr int kMostLevels = 12;
    const double nodes = (static_cast<double>(rows) + 1) * (static_cast<double>(cols) + 1);
    int levels = 0;
    // Each level halves the nodes per part: 512 x 512 cells have 263169 nodes, 8224 per part after
    // 5 levels and 4112 after 6, so 6 is returned.
    while (levels < kMostLevels && nodes / static_cast<double>(1 << levels) > kPartNodes) {
        ++levels;
    }
    return levels;
}

}  // namespace vost
