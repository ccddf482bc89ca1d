#include "view/UnheldMarks.h"

#include "fea/LooseParts.h"
#include "view/DrawingParts.h"

namespace vost {

void DrawUnheldMarks(const ModelState& m, DrawingSurface& canvas) {
    using drawing::At;
    using drawing::Coordinate;
    if (!HasUnheldCells(m, m.cellUnheld)) {
        return;
    }
    canvas.SetLineWidth(kUnheldMarkWidth);
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            if (m.cellUnheld(r, c) == 0 || !IsActiveCell(At(m.cellState, r, c))) {
                continue;
            }
            const int e = (r - 1) * m.colCount + c;
            const int n1 = At(m.elementNode, e, 1);
            const int n3 = At(m.elementNode, e, 3);
            const Single x1 = Coordinate(At(m.nodeXY, n1, 1));
            const Single y1 = Coordinate(At(m.nodeXY, n1, 2));
            const Single x2 = Coordinate(At(m.nodeXY, n3, 1));
            const Single y2 = Coordinate(At(m.nodeXY, n3, 2));
            canvas.Line(x1, y1, x2, y2, kUnheldMarkColor);
            canvas.Line(x1, y2, x2, y1, kUnheldMarkColor);
        }
    }
}

}  // namespace vost
