#pragma once
// The boundary of the material region (the active cells) as closed loops in model
// millimetres. Cells belong together only through a shared edge (4-connected parts); where
// two cells meet only at a corner, their loops touch at that point and never cross.
//
// Every loop has the material on its left: a part's outer boundary runs counter-clockwise
// (positive signed area), each hole clockwise (negative), so the signed areas of all loops
// add up to the material area. Collinear edges are merged: a loop lists only its corners.
#include <vector>

#include "model/ModelState.h"

namespace vost {

struct OutlinePoint {
    double x = 0, y = 0;
    bool operator==(const OutlinePoint&) const = default;
};

struct OutlineLoop {
    std::vector<OutlinePoint> corners;  // closed: the last corner joins the first
    int part = 0;                       // 0-based number of the part the loop bounds
};

struct Outline {
    std::vector<OutlineLoop> loops;  // per part: its outer loop first, then its holes
    int partCount = 0;
};

// Traces the cells with cellState > 0. Corner coordinates are the mesh's nodeXY. Throws
// IndexError when the cell or node arrays do not match the counts.
Outline TraceOutline(const ModelState& model);

// Shoelace area: positive for a counter-clockwise loop.
double SignedArea(const OutlineLoop& loop);

}  // namespace vost
