/*
 * Maps a mouse mode to the action a click performs and to the name of its undo entry. The table
 * holds inclusive mode ranges and ClickToolOf returns the first one that contains the mode, so a
 * new tool needs only a row here.
 */
#include "view/ClickTools.h"

#include <limits>

#include "view/CellClicks.h"
#include "view/DomainClicks.h"
#include "view/NodeClicks.h"
#include "view/ReadOuts.h"
#include "view/ViewGeometry.h"

namespace vost {

namespace {

// The read-outs only look at the model.
template <ClickResult (*readOut)(const ModelState&, Single, Single)>
ClickResult ReadOnly(ModelState& model, Single x, Single y) {
    // Taking the function as a template argument yields a plain function for each read-out with
    // the signature of ClickAction, so the table can hold it without a wrapper object.
    return readOut(model, x, y);
}

// Leaves the range of the freedom tool open at the top.
constexpr Integer kLastMode = std::numeric_limits<Integer>::max();

constexpr ClickTool kTools[] = {
    {mode::kDesignDomain, mode::kDesignDomain, DesignDomainSet, "Setup Design Domain"},
    {mode::kAddDesign, mode::kAddDesign, AddDesignElements, "Add Design Structural Elements"},
    {mode::kAddNonDesign, mode::kAddNonDesign, AddNonDesignElements,
     "Add Non-Design Structural Elements"},
    {mode::kDeleteDomain, mode::kDeleteDomain, DeleteDesignDomain, "Delete Design Domain"},
    {mode::kRemoveElements, mode::kRemoveElements, RemoveElements, "Delete Structural Elements"},
    {mode::kLoad, mode::kLoad, LoadSet, "Applied Load"},
    {mode::kDispValue, mode::kDispValue, ReadOnly<dispValue>, "Displacement value"},
    {mode::kStressValue, mode::kStressValue, ReadOnly<stressValue>, "von Mises Stress value"},
    {mode::kNeuronValue, mode::kNeuronValue, ReadOnly<neuronValue>, "Potential value"},
    {mode::kLoadValue, mode::kLoadValue, ReadOnly<loadValue>, "Applied Load value"},
    {mode::kMoveOrigin, mode::kMoveOrigin, MoveOrigin, "Move Origin"},
    {mode::kFixX, kLastMode, FreedomSet, "Freedom Conditions"},
};

}  // namespace

// The pointer refers to the static table: it stays valid for the whole run and the caller must not
// delete it.
const ClickTool* ClickToolOf(Integer mouseMode) {
    for (const ClickTool& tool : kTools) {
        if (tool.firstMode <= mouseMode && mouseMode <= tool.lastMode) {
            return &tool;
        }
    }
    return nullptr;
}

}  // namespace vost
