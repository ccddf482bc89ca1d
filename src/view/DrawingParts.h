#pragma once
// Pieces shared by the model drawing and the contour maps (internal to the view layer).
#include <cstddef>
#include <exception>
#include <stdexcept>

#include "model/Feedback.h"
#include "model/ModelState.h"
#include "view/DrawingSurface.h"

namespace vost::drawing {

// A drawing failure: its code says what could not be drawn; what() gives the Japanese words.
class DrawFailure : public std::runtime_error {
  public:
    explicit DrawFailure(MessageCode code)
        : std::runtime_error(Render(Phrase{code, {}}, Language::Japanese)), code_(code) {}
    MessageCode code() const { return code_; }

  private:
    MessageCode code_;
};

// Title "描画中"; the failure's description, a line break, "モデルを再検討してください。".
Message FailureMessage(const std::exception& failure);

// Checked element access for the per-cell loops, inlined (the array's own accessor is not):
// a bad index throws IndexError like the array does.
template <class T>
const T& At(const Array2<T>& a, int i, int j) {
    if (!a.contains(i, j)) {
        return a(i, j);  // throws IndexError with the ranges
    }
    const int cols = a.hi2() - a.lo2() + 1;
    return a.data()[static_cast<std::size_t>(i - a.lo1()) * static_cast<std::size_t>(cols) +
                    static_cast<std::size_t>(j - a.lo2())];
}

// Row i of the array from column j1 to j2, checked once for the whole row (j1, then j2): a
// pointer to a(i, j1) for loops over many cells. Outside the array it throws IndexError as At
// does.
template <class T>
const T* RowFrom(const Array2<T>& a, int i, int j1, int j2) {
    const T* first = &At(a, i, j1);
    At(a, i, j2);
    return first;
}

// A stored coordinate as drawn: Single, refused (DrawFailure) when it is not finite there.
Single Coordinate(double value);

// The drawn corners of cell (r, c): its first node (x1, y1) and its third (x2, y2).
struct CellCorners {
    Single x1, y1, x2, y2;
};
CellCorners CornersOfCell(const ModelState& model, int row, int col);

// Cell (r, c) as a filled box from its first to its third node, then its outline in palette 3.
void DrawCellBox(const ModelState& model, DrawingSurface& canvas, int row, int col, Rgb fill);

// Load arrows of every loaded node (palette 13, width 2), then the support symbols.
void DrawLoadsAndSupports(const ModelState& model, DrawingSurface& canvas);

}  // namespace vost::drawing
