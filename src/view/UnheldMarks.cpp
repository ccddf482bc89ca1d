/*
 * Marks loose cells in two renderings, as crosses on a canvas or as whole pixels of a small
 * picture. Both check the flag table as a whole before reading single entries.
 */
#include "view/UnheldMarks.h"

#include "fea/LooseParts.h"
#include "view/DrawingParts.h"

namespace vost {

void DrawUnheldMarks(const ModelState& m, DrawingSurface& canvas) {
    using drawing::At;
    if (!HasUnheldCells(m, m.cellUnheld)) {
        return;
    }
    canvas.SetLineWidth(kUnheldMarkWidth);
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            // The direct index relies on the table check above. A flag on a cell that is not
            // active is passed over.
            if (m.cellUnheld(r, c) == 0 || !IsActiveCell(At(m.cellState, r, c))) {
                continue;
            }
            const drawing::CellCorners box = drawing::CornersOfCell(m, r, c);
            canvas.Line(box.x1, box.y1, box.x2, box.y2, kUnheldMarkColor);
            canvas.Line(box.x1, box.y2, box.x2, box.y1, kUnheldMarkColor);
        }
    }
}

void MarkUnheldCells(const ModelState& m, drawing::MeshRaster& picture) {
    using drawing::At;
    if (!HasUnheldCells(m, m.cellUnheld)) {
        return;
    }
    // Packed once, since every marked pixel gets the same value.
    const PackedRgb mark = Pack(kUnheldMarkColor);
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            if (m.cellUnheld(r, c) != 0 && IsActiveCell(At(m.cellState, r, c))) {
                picture.Set(r, c, mark);
            }
        }
    }
}

}  // namespace vost
