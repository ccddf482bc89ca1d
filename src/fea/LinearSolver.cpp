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
    return {};
}

std::optional<SolverKind> SolverFromName(const std::string& name) {
    for (const SolverKind kind : {SolverKind::Automatic, SolverKind::Iccg, SolverKind::Large}) {
        if (name == SolverName(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

const std::vector<Index>& SolverContext::NodeOrder(Index rows, Index cols) {
    if (rows != orderRows_ || cols != orderCols_ || nodeOrder_.empty()) {
        nodeOrder_ = GridNodeOrder(rows, cols);
        orderRows_ = rows;
        orderCols_ = cols;
    }
    return nodeOrder_;
}

}  // namespace vost
