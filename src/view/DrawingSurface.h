#pragma once
// What the drawing code needs of a picture box: a user scale (y may grow upwards), lines from
// a current position, boxes, filled boxes, circles, text, clear and colours. The canvas and
// the colour bar are both drawn through this interface; the window and vost-batch draw on a
// QImage (QImageSurface), tests may record the calls.
#include <string>

#include "model/Types.h"

namespace vost {

struct CellRaster;

struct Rgb {
    int red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

// Entries of the 16-colour palette that the program uses: 1, 3, 4, 10, 11, 12, 13, 15.
// Any other number throws std::out_of_range.
Rgb PaletteColor(int number);

class DrawingSurface {
  public:
    virtual ~DrawingSurface() = default;

    // Maps the surface so that its edges carry these coordinates; bottom < top: y grows up.
    virtual void SetScale(Single left, Single top, Single right, Single bottom) = 0;
    // Setting the background colour clears the surface to it.
    virtual void SetBackColor(Rgb color) = 0;
    virtual void SetForeColor(Rgb color) = 0;
    virtual void SetLineWidth(int pixels) = 0;
    virtual void Clear() = 0;

    // Line from (x1, y1) to (x2, y2); the end becomes the current position.
    virtual void Line(Single x1, Single y1, Single x2, Single y2, Rgb color) = 0;
    // Line from the current position by the offset (dx, dy) in the foreground colour.
    virtual void LineBy(Single dx, Single dy) = 0;
    virtual void Box(Single x1, Single y1, Single x2, Single y2, Rgb color) = 0;
    virtual void FilledBox(Single x1, Single y1, Single x2, Single y2, Rgb color) = 0;
    virtual void Circle(Single x, Single y, Single radius, Rgb color) = 0;
    // Sets the current position (also where the next text starts, its top-left corner).
    virtual void MoveTo(Single x, Single y) = 0;
    // Text at the current position in the foreground colour.
    virtual void Print(const std::string& text) = 0;
    // The raster stretched over its user rectangle, each of its pixels a rectangle of the
    // canvas. Surfaces that hold pictures draw it as one scaled image; this fallback fills a
    // box per raster pixel.
    virtual void CellPicture(const CellRaster& raster);

    virtual Rgb ForeColor() const = 0;
    virtual int LineWidth() const = 0;

    // Size in device pixels, 0 when the surface has none (the grid then assumes a large
    // screen). Bounds how many grid lines are worth drawing.
    virtual int PixelWidth() const { return 0; }
    virtual int PixelHeight() const { return 0; }
};

}  // namespace vost
