#pragma once
// The one model record that every window and routine shares, made of parts by owner:
//   ModelDesign, EditValues    the design and the load entry (model/; undo, file)
//   ModelMesh, ModelNumbering  the mesh and its equation numbers (model/, fea/)
//   AnalysisResults            the last completed analysis (fea/)
//   OptimizationProgress       potentials and steps (optimize/)
//   SolverWork                 the solver's work arrays (fea/)
//   ViewState                  origin and chosen map (view/)
//   ClickState, RunFlags       canvas tool, pick, run and file flags (ui/)
// The record derives from its parts, so each field keeps its one name (m.cellState); what
// copies or compares a part takes it whole. The record checks nothing itself.
#include <tuple>

#include "model/IndexedArray.h"
#include "model/ModelDesign.h"
#include "model/ModelMesh.h"
#include "model/ModelResults.h"
#include "model/SolverArrays.h"
#include "model/Types.h"
#include "model/ViewState.h"
#include "model/WindowState.h"

namespace vost {

// Values of cellState. A cell is active (has material) exactly when its state is > 0.
namespace cell {
inline constexpr Integer kEmpty = 0;
inline constexpr Integer kDesign = 1;
inline constexpr Integer kNonDesign = 2;
inline constexpr Integer kRemoved = -3;
}  // namespace cell

inline bool IsActiveCell(Integer state) {
    return state > 0;
}

struct ModelState : ModelDesign,
                    EditValues,
                    ModelMesh,
                    ModelNumbering,
                    AnalysisResults,
                    OptimizationProgress,
                    SolverWork,
                    ViewState,
                    ClickState,
                    RunFlags {
    // The parts that are the model rather than the window's: what undo keeps and gives back.
    using ModelParts = std::tuple<ModelDesign, EditValues, ModelMesh, ModelNumbering,
                                  AnalysisResults, OptimizationProgress>;

    // The start values the main window sets when it loads (the member initialisers).
    void SetStartValues();
    // Re-creates every cell, node and element array for the current counts, zero-filled.
    void AllocateMeshArrays();
    // Empties the model but keeps array sizes, domainDefined, potentials, view, material and
    // parameters: the model part of Clear Model.
    void ClearModelData();

    bool operator==(const ModelState&) const = default;
};

// A part of the record by its type: Part<ModelDesign>(m).
template <class P>
P& Part(ModelState& m) {
    return m;
}
template <class P>
const P& Part(const ModelState& m) {
    return m;
}

}  // namespace vost
