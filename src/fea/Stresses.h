#pragma once
// Element von Mises stresses at the cell centres and the volume of the structure.
#include "model/IndexedArray.h"
#include "model/ModelState.h"

namespace vost {

struct StressField {
    Array2<Double> cellStress;  // (0..rowCount + 1, 0..colCount + 1), border 0, MPa
    Double stressMax = 0, stressMin = 0, stressAvg = 0;
    int activeCells = 0;
};

// sqrt(sx^2 + sy^2 - sx sy + 3 txy^2) of sigma = D B ue at the centre of every active cell
// (strain matrix B of the square of edge elementSize at (a/2, a/2), plane-stress D from E and
// nu); 0 for the other cells. Max starts at 0 and min at 1e10, both updated on strict
// inequality; the mean is over the active cells (NaN when there are none). Thickness does
// not enter.
StressField ComputeStresses(const ModelState& model, const Array2<Double>& nodeDisp,
                            const Single& elementSize, const Double& youngModulus,
                            const Double& poissonRatio);

// Number of active cells * elementSize^2 * thickness, in mm^3.
Double ComputeVolume(const ModelState& model);

}  // namespace vost
