/*
 * Decides whether a model can be exported and builds the warnings for refusal and write failure.
 * CheckExportable asks for results first and looks at the arrays only when there are some.
 */
#include "export/ExportChecks.h"

namespace vost {

namespace {

bool ArraysMatchCounts(const ModelState& m) {
    // Cells count from 1. Larger arrays pass, as only the range that is read must be covered.
    const auto cells = [&](const auto& a) {
        return a.lo1() <= 1 && a.hi1() >= m.rowCount && a.lo2() <= 1 && a.hi2() >= m.colCount;
    };
    const auto nodes = [&](const auto& a) { return a.lo1() <= 0 && a.hi1() >= m.nodeCount; };
    if (m.rowCount == 0 && m.colCount == 0 && m.nodeCount == 0 && m.elementCount == 0) {
        return true;  // no domain: nothing to write, nothing to mismatch
    }
    // Two rows of three columns need 3 * 4 = 12 nodes and 6 elements. The counts are compared
    // before the array bounds that depend on them.
    return m.rowCount > 0 && m.colCount > 0 && m.nodeCount == (m.rowCount + 1) * (m.colCount + 1) &&
           m.elementCount == m.rowCount * m.colCount && cells(m.cellState) &&
           cells(m.cellPotential) && cells(m.cellStress) && nodes(m.nodeXY) && nodes(m.nodeFix) &&
           nodes(m.nodeLoad) && nodes(m.nodeDisp) && m.elementNode.lo1() <= 0 &&
           m.elementNode.hi1() >= m.elementCount;
}

}  // namespace

Message NoResultsMessage() {
    return Warning(MessageCode::ExportNoResults);
}

Message ExportWriteFailure(Phrase reason) {
    return Warning({Phrase{MessageCode::ExportFailed, {}}, std::move(reason)});
}

std::optional<Message> CheckExportable(const ModelState& model, bool hasResults) {
    if (!hasResults) {
        return NoResultsMessage();
    }
    if (!ArraysMatchCounts(model)) {
        return Warning(
            {Phrase{MessageCode::FileArraysMismatch, {}}, Phrase{MessageCode::ReviewModel, {}}});
    }
    return std::nullopt;
}

}  // namespace vost
