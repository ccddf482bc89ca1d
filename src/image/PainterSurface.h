#pragma once
// The drawing surface on a rectangle of any QPaintDevice through an active QPainter: the
// same drawing code that fills the window's QImage then writes vector pictures (QSvgGenerator)
// or prints. Unlike QImageSurface it keeps exact geometry rather than whole pixels: a box is
// the rectangle between its corners, a line runs between its end points.
//
// Everything is clipped to the area here (not every paint engine clips), and primitives with
// non-finite coordinates, or drawn while the scale is degenerate, are skipped. Text needs a
// QGuiApplication (fonts); without one it is skipped. QtGui only.
#include <QFont>
#include <QPainter>
#include <QRectF>

#include "view/DrawingSurface.h"

namespace vost {

class PainterSurface : public DrawingSurface {
  public:
    // `area` in the painter's device coordinates; the painter stays owned by the caller.
    PainterSurface(QPainter& painter, const QRectF& area);

    // DrawingSurface
    void SetScale(Single left, Single top, Single right, Single bottom) override;
    void SetBackColor(Rgb color) override;
    void SetForeColor(Rgb color) override { fore_ = color; }
    void SetLineWidth(int pixels) override;
    void Clear() override;
    void Line(Single x1, Single y1, Single x2, Single y2, Rgb color) override;
    void LineBy(Single dx, Single dy) override;
    void Box(Single x1, Single y1, Single x2, Single y2, Rgb color) override;
    void FilledBox(Single x1, Single y1, Single x2, Single y2, Rgb color) override;
    void Circle(Single x, Single y, Single radius, Rgb color) override;
    // One image, scaled to the area's pixels and clipped to the area.
    void CellPicture(const CellRaster& raster) override;
    void MoveTo(Single x, Single y) override;
    // Text with its top-left corner at the current position; the position does not move.
    void Print(const std::string& text) override;
    Rgb ForeColor() const override { return fore_; }
    int LineWidth() const override { return lineWidth_; }
    int PixelWidth() const override;
    int PixelHeight() const override;

  private:
    QPointF Map(double x, double y) const { return {x * sx_ + ox_, y * sy_ + oy_}; }
    bool Usable() const { return scaleValid_ && !area_.isEmpty(); }
    void StrokeLine(double x1, double y1, double x2, double y2, Rgb color);
    // The box between two user corners in device coordinates, clipped to the area; false
    // when nothing of it is left.
    bool DeviceRect(Single x1, Single y1, Single x2, Single y2, QRectF& rect) const;
    QPen Pen(Rgb color) const;

    QPainter& painter_;
    QRectF area_;
    double sx_ = 1, sy_ = 1, ox_ = 0, oy_ = 0;
    bool scaleValid_ = true;
    Single currentX_ = 0, currentY_ = 0;
    Rgb back_{255, 255, 255}, fore_{0, 0, 0};
    int lineWidth_ = 1;
    QFont font_;
    bool fontChosen_ = false;
};

}  // namespace vost
