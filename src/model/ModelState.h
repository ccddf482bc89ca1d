#pragma once
// The one model record that every window and routine shares: view, canvas interaction,
// design domain with its grid mesh, supports and loads, material, optimisation parameters,
// results and run flags. Field names, types and index ranges are those the rest of the
// program relies on; the record checks nothing itself.
#include <array>
#include <string>

#include "model/IndexedArray.h"
#include "model/SolverArrays.h"
#include "model/Types.h"

namespace vost {

// Values of mouseMode: what a click on the canvas does.
namespace mode {
inline constexpr Integer kNothing = 0;
inline constexpr Integer kDesignDomain = 1;
inline constexpr Integer kAddDesign = 2;
inline constexpr Integer kAddNonDesign = 3;
inline constexpr Integer kDeleteDomain = -1;
inline constexpr Integer kRemoveElements = -2;
inline constexpr Integer kLoad = 4;
inline constexpr Integer kDispValue = 5;
inline constexpr Integer kStressValue = 6;
inline constexpr Integer kNeuronValue = 7;
inline constexpr Integer kLoadValue = 8;
inline constexpr Integer kMoveOrigin = 9;
inline constexpr Integer kFixX = 11;
inline constexpr Integer kFixY = 12;
inline constexpr Integer kFixXY = 13;
inline constexpr Integer kFree = 14;
}  // namespace mode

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

struct ModelState {
    // View (mm); areaHeight, originX and originY are derived by the layout.
    Single areaWidth = 2000, areaHeight = 0, elementSize = 100;
    Single originX = 0, originY = 0, originRatioX = 0.5F, originRatioY = 0.5F;

    // Canvas interaction.
    Integer mouseMode = 0, clickStage = 0;
    Integer pickCol1 = 0, pickRow1 = 0, pickCol2 = 0, pickRow2 = 0;
    Flag domainDefined = kFalse;
    Integer imageMode = 1;

    // Design domain and grid.
    Single domainXMin = 0, domainXMax = 0, domainYMin = 0, domainYMax = 0;
    Index rowCount = 0, colCount = 0, nodeCount = 0, elementCount = 0;
    // Lower-left edge before the first corner of a domain setup: the domain's own edge while
    // the setup waits for its second corner (the first click writes the new one at once).
    Single setupPreviousXMin = 0, setupPreviousYMin = 0;

    // Cells, indexed (row, column).
    Array2<Integer> cellState;     // (1..rowCount, 1..colCount)
    Array2<Double> cellPotential;  // (1..rowCount, 1..colCount)
    Array2<Double> cellStress;     // (0..rowCount + 1, 0..colCount + 1), zero border, MPa
    // (1..rowCount, 1..colCount): kTrue for a material cell of a part that no support held in
    // the last analysis (FindUnheldCells); a result like cellStress.
    Array2<Flag> cellUnheld;

    // Nodes and elements; index 0 exists and holds no node or element.
    Array2<Double> nodeXY;       // (0..nodeCount, 1..2), mm
    Array2<Index> elementNode;   // (0..elementCount, 1..4), counter-clockwise from lower-left
    Array2<Integer> nodeFix;     // (0..nodeCount, 1..2), 1 fixed, 0 free
    Array2<Double> nodeLoad;     // (0..nodeCount, 1..2), N
    Array1<Integer> nodeActive;  // (0..nodeCount)
    Array2<Index> nodeDof;       // (0..nodeCount, 1..2)
    Array2<Index> elementDof;    // (0..elementCount, 1..8)
    Index dofCount = 0;
    Array2<Double> nodeDisp;  // (0..nodeCount, 1..2), mm

    // Material and load input.
    Double youngModulus = 210000, thickness = 1, poissonRatio = 0.3;
    Double loadX = 0, loadY = 0;

    // Optimisation parameters and run state.
    Single stressTarget = 0;
    Integer epsilon = 1;
    Single lambda = 0.05F;
    Single potentialIncrement = 0;
    Flag autoRun = kFalse;
    Integer stepCount = 0;
    Flag historyOn = kFalse;

    // Results of the last analysis.
    Double stressMax = 0, stressMin = 0, stressAvg = 0;
    Double volume = 0;

    std::string modelFilePath;

    // Colour table of the contour scale, index 1..16 (row 0 unused): red, green, blue.
    std::array<std::array<Integer, 3>, 17> colorTable{};

    // Stiffness of one element, index k - 1 for local degree of freedom k.
    std::array<std::array<Double, 8>, 8> elementStiffness{};
    SolverArrays system;

    // The start values the main window sets when it loads (the member initialisers).
    void SetStartValues();
    // Re-creates every cell, node and element array for the current counts, zero-filled.
    void AllocateMeshArrays();
    // Empties the model but keeps array sizes, domainDefined, potentials, view, material and
    // parameters: the model part of Clear Model.
    void ClearModelData();

    bool operator==(const ModelState&) const = default;
};

}  // namespace vost
