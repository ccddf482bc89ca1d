#include "model/ModelSnapshot.h"

#include <cstring>
#include <utility>

namespace vost {

namespace {

template <class A>
std::size_t ArrayBytes(const A& a) {
    if constexpr (requires { a.lo1(); }) {
        return static_cast<std::size_t>(a.hi1() - a.lo1() + 1) *
               static_cast<std::size_t>(a.hi2() - a.lo2() + 1) * sizeof(*a.data());
    } else {
        return a.size() * sizeof(*a.data());
    }
}

template <class A>
bool SameArray(const A& a, const A& b) {
    if constexpr (requires { a.lo1(); }) {
        if (a.lo1() != b.lo1() || a.hi1() != b.hi1() || a.lo2() != b.lo2() || a.hi2() != b.hi2())
            return false;
    } else {
        if (a.lo() != b.lo() || a.hi() != b.hi())
            return false;
    }
    if (a.empty())
        return true;
    // Bits, not values: a NaN left by a failed step is the same NaN, and -0 is not 0.
    const std::size_t bytes = ArrayBytes(a);
    return std::memcmp(a.data(), b.data(), bytes) == 0;
}

template <class A>
bool SameShared(const std::shared_ptr<const A>& a, const std::shared_ptr<const A>& b) {
    return a == b || SameArray(*a, *b);
}

// The array of the model, shared with `previous` when it is the same.
template <class A>
std::shared_ptr<const A> Share(const A& current, const std::shared_ptr<const A>* previous) {
    if (previous != nullptr && SameArray(current, **previous))
        return *previous;
    return std::make_shared<const A>(current);
}

// The snapshot's part of the record: no window state, no shared arrays, no solver arrays.
void LeaveOutWindowState(ModelState& m) {
    const ModelState start;
    m.mouseMode = start.mouseMode;
    m.clickStage = start.clickStage;
    m.pickCol1 = m.pickRow1 = m.pickCol2 = m.pickRow2 = 0;
    m.setupPreviousXMin = m.setupPreviousYMin = 0;
    m.imageMode = start.imageMode;
    m.areaHeight = m.originX = m.originY = 0;
    m.originRatioX = start.originRatioX;
    m.originRatioY = start.originRatioY;
    m.autoRun = start.autoRun;
    m.historyOn = start.historyOn;
    m.modelFilePath.clear();
}

}  // namespace

// The big arrays: each model member with the snapshot member that holds it.
template <class Visit>
void ModelSnapshot::VisitArrays(Visit&& visit) {
    visit(&ModelState::cellState, &ModelSnapshot::cellState_);
    visit(&ModelState::cellUnheld, &ModelSnapshot::cellUnheld_);
    visit(&ModelState::elementNode, &ModelSnapshot::elementNode_);
    visit(&ModelState::nodeFix, &ModelSnapshot::nodeFix_);
    visit(&ModelState::nodeDof, &ModelSnapshot::nodeDof_);
    visit(&ModelState::elementDof, &ModelSnapshot::elementDof_);
    visit(&ModelState::cellPotential, &ModelSnapshot::cellPotential_);
    visit(&ModelState::cellStress, &ModelSnapshot::cellStress_);
    visit(&ModelState::nodeXY, &ModelSnapshot::nodeXY_);
    visit(&ModelState::nodeLoad, &ModelSnapshot::nodeLoad_);
    visit(&ModelState::nodeDisp, &ModelSnapshot::nodeDisp_);
    visit(&ModelState::nodeActive, &ModelSnapshot::nodeActive_);
}

std::shared_ptr<const ModelSnapshot> ModelSnapshot::Capture(ModelState& model,
                                                            const ModelSnapshot* previous) {
    auto snapshot = std::make_shared<ModelSnapshot>();
    VisitArrays([&](auto array, auto shared) {
        (*snapshot).*shared = Share(model.*array, previous ? &((*previous).*shared) : nullptr);
    });

    // Everything else by copying the record without its arrays: each array is swapped out
    // for an empty one, so the copy costs only the small fields.
    ModelState empty;
    auto swapArrays = [&] {
        VisitArrays([&](auto array, auto) { std::swap(model.*array, empty.*array); });
        std::swap(model.system, empty.system);
    };
    swapArrays();
    try {
        snapshot->fields_ = model;
    } catch (...) {
        swapArrays();
        throw;
    }
    swapArrays();

    LeaveOutWindowState(snapshot->fields_);
    if (model.mouseMode == mode::kDesignDomain && model.clickStage == 1) {
        // The first corner of a domain setup is only marked; the domain is as it was.
        snapshot->fields_.domainXMin = model.setupPreviousXMin;
        snapshot->fields_.domainYMin = model.setupPreviousYMin;
    }
    return snapshot;
}

void ModelSnapshot::RestoreInto(ModelState& model) const {
    // Copies first, so that a failed allocation leaves the model as it was.
    ModelState restored = fields_;
    VisitArrays([&](auto array, auto shared) { restored.*array = *((*this).*shared); });
    restored.mouseMode = model.mouseMode;
    restored.clickStage = 0;
    restored.imageMode = model.imageMode;
    restored.areaHeight = model.areaHeight;
    restored.originX = model.originX;
    restored.originY = model.originY;
    restored.originRatioX = model.originRatioX;
    restored.originRatioY = model.originRatioY;
    restored.autoRun = model.autoRun;
    restored.historyOn = model.historyOn;
    restored.modelFilePath = model.modelFilePath;
    std::swap(restored.system, model.system);
    model = std::move(restored);
}

bool ModelSnapshot::SameAs(const ModelSnapshot& other) const {
    bool same = fields_ == other.fields_;
    VisitArrays(
        [&](auto, auto shared) { same = same && SameShared((*this).*shared, other.*shared); });
    return same;
}

bool ModelSnapshot::SameStoredModel(const ModelSnapshot& other) const {
    const ModelState& a = fields_;
    const ModelState& b = other.fields_;
    return a.areaWidth == b.areaWidth && a.elementSize == b.elementSize &&
           a.rowCount == b.rowCount && a.colCount == b.colCount && a.domainXMin == b.domainXMin &&
           a.domainYMin == b.domainYMin && a.domainXMax == b.domainXMax &&
           a.domainYMax == b.domainYMax && a.youngModulus == b.youngModulus &&
           a.poissonRatio == b.poissonRatio && a.thickness == b.thickness &&
           a.nodeCount == b.nodeCount && a.elementCount == b.elementCount &&
           a.stressTarget == b.stressTarget && a.epsilon == b.epsilon && a.lambda == b.lambda &&
           SameShared(cellState_, other.cellState_) && SameShared(nodeXY_, other.nodeXY_) &&
           SameShared(elementNode_, other.elementNode_) && SameShared(nodeFix_, other.nodeFix_) &&
           SameShared(nodeLoad_, other.nodeLoad_);
}

std::size_t ModelSnapshot::BytesBeyond(const ModelSnapshot* previous) const {
    std::size_t bytes = sizeof(ModelSnapshot);
    VisitArrays([&](auto, auto shared) {
        if (previous == nullptr || (*previous).*shared != (*this).*shared)
            bytes += ArrayBytes(*((*this).*shared));
    });
    return bytes;
}

}  // namespace vost
