#pragma once
// The design: what a model file stores of the plate and what undo gives back. The domain with
// its grid, the cells, supports and loads per node, material and optimisation parameters.
// areaWidth, the width the drawing shows, is stored with the design and undone with it.
#include <tuple>

#include "model/IndexedArray.h"
#include "model/Types.h"

namespace vost {

struct ModelDesign {
    Single areaWidth = 2000, elementSize = 100;

    // Domain and grid.
    Flag domainDefined = kFalse;
    Single domainXMin = 0, domainXMax = 0, domainYMin = 0, domainYMax = 0;
    Index rowCount = 0, colCount = 0;

    Array2<Integer> cellState;  // (1..rowCount, 1..colCount)
    Array2<Integer> nodeFix;    // (0..nodeCount, 1..2), 1 fixed, 0 free
    Array2<Double> nodeLoad;    // (0..nodeCount, 1..2), N

    // Material.
    Double youngModulus = 210000, thickness = 1, poissonRatio = 0.3;

    // Optimisation parameters.
    Single stressTarget = 0;
    Integer epsilon = 1;
    Single lambda = 0.05F;

    // The large arrays, which snapshots share between undo entries.
    static constexpr auto Arrays() {
        return std::tuple{&ModelDesign::cellState, &ModelDesign::nodeFix, &ModelDesign::nodeLoad};
    }
    bool operator==(const ModelDesign&) const = default;
};

// What the next load click applies (the applied-load dialog's values). Undo gives it back; the
// model file does not store it.
struct EditValues {
    Double loadX = 0, loadY = 0;

    static constexpr auto Arrays() { return std::tuple{}; }
    bool operator==(const EditValues&) const = default;
};

}  // namespace vost
