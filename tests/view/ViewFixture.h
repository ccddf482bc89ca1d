#pragma once
// A model in the view of the first window layout (canvas 6624 x 5580 layout units, 442 x 372
// pixels), optionally with a design domain.
#include "RecordingSurface.h"
#include "model/DomainSetup.h"
#include "model/GridIndex.h"
#include "model/ModelState.h"
#include "view/ContourMaps.h"
#include "view/ViewGeometry.h"

namespace vost::testing {

inline void FirstLayoutView(ModelState& m, DrawingSurface& canvas) {
    const WindowLayout layout = ComputeLayout(kFirstClientWidth, kFirstClientHeight);
    RefreshView(m, canvas, layout.canvasWidth, layout.canvasHeight);
}

// A model with the first layout's view, the colour table, and a domain between the two
// corners (grid points of the current element size) when they differ.
inline ModelState ViewModel(DrawingSurface& canvas, Single x1 = 0, Single y1 = 0, Single x2 = 0,
                            Single y2 = 0) {
    ModelState m;
    FirstLayoutView(m, canvas);
    if (x1 != x2 && y1 != y2) {
        m.domainXMin = x1;
        m.domainYMin = y1;
        GenerateMesh(m, x2, y2);
    }
    return m;
}

inline int Node(const ModelState& m, int column, int row) {
    return NodeOfGridPoint(m.colCount, row, column);
}

}  // namespace vost::testing
