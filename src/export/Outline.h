#pragma once
// The boundary of the material region (the active cells) as closed rings in model
// millimetres, valid in the sense of simple-feature geometry: no ring visits a point twice,
// and rings meet other rings only at single points.
//
// Cells belong together only through a shared edge (4-connected parts, CellParts). A grid
// vertex where two cells of material meet diagonally is a pinch point:
//  - cells of two different parts: each part's ring turns around its own cell there, so the
//    two parts are separate polygons touching at that point;
//  - cells of one part: the ring turns around the empty cell instead, so the boundary splits
//    into two rings that touch there (an outer ring and a hole ring, or two hole rings).
//
// Every ring has the material on its left: a part's outer ring runs counter-clockwise
// (positive signed area), each hole ring clockwise (negative), so the signed areas of all
// rings add up to the material area. Collinear edges are merged: a ring lists only its
// corners.
#include <vector>

#include "model/ModelState.h"

namespace vost {

struct OutlinePoint {
    double x = 0, y = 0;
    bool operator==(const OutlinePoint&) const = default;
};

struct OutlineLoop {
    std::vector<OutlinePoint> corners;  // closed: the last corner joins the first
    int part = 0;                       // 0-based number of the part the ring bounds
    bool hole = false;                  // a hole of the part, not its outer boundary
};

struct Outline {
    std::vector<OutlineLoop> loops;  // per part: its outer ring first, then its holes
    int partCount = 0;
};

// Traces the cells with cellState > 0. Corner coordinates are the mesh's nodeXY. Throws
// IndexError when the cell or node arrays do not match the counts. Linear in the number of
// cells.
Outline TraceOutline(const ModelState& model);

// Shoelace area: positive for a counter-clockwise ring.
double SignedArea(const OutlineLoop& loop);

}  // namespace vost
