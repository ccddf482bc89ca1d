#pragma once
// What the analysis and the optimisation produce from the design.
#include <array>
#include <tuple>

#include "model/IndexedArray.h"
#include "model/Types.h"

namespace vost {

// The results of the last completed analysis.
struct AnalysisResults {
    // Stiffness of one element, index k - 1 for local degree of freedom k.
    std::array<std::array<Double, 8>, 8> elementStiffness{};
    Array2<Double> nodeDisp;    // (0..nodeCount, 1..2), mm
    Array2<Double> cellStress;  // (0..rowCount + 1, 0..colCount + 1), zero border, MPa
    // (1..rowCount, 1..colCount): kTrue for a material cell of a part that no support held
    // (FindUnheldCells).
    Array2<Flag> cellUnheld;
    Double stressMax = 0, stressMin = 0, stressAvg = 0;
    Double volume = 0;

    static constexpr auto Arrays() {
        return std::tuple{&AnalysisResults::nodeDisp, &AnalysisResults::cellStress,
                          &AnalysisResults::cellUnheld};
    }
    bool operator==(const AnalysisResults&) const = default;
};

// Where the optimisation stands: the cells' potentials and the steps taken.
struct OptimizationProgress {
    Array2<Double> cellPotential;  // (1..rowCount, 1..colCount)
    Single potentialIncrement = 0;
    Integer stepCount = 0;

    static constexpr auto Arrays() { return std::tuple{&OptimizationProgress::cellPotential}; }
    bool operator==(const OptimizationProgress&) const = default;
};

}  // namespace vost
