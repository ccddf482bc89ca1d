/*
 * Draws lines, boxes, circles, cell pictures and text through a QPainter into one rectangle of its
 * device. SetScale fixes how the caller's coordinates become device coordinates, and a shape that
 * does not map to finite numbers is skipped. Lines, boxes and cell pictures are cut to the area
 * here, since the same painter can serve another surface beside this one. The methods share a
 * current point, from which LineBy and Print start.
 */
#include "image/PainterSurface.h"

#include "image/SurfaceGeometry.h"
#include "view/CellRaster.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPen>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace vost {

using surface::ClipSegment;
using surface::ToQColor;

namespace {

bool Finite(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// The segment clipped to the rectangle; false when nothing is left.
bool ClipToRect(QPointF& a, QPointF& b, const QRectF& r) {
    double x1 = a.x(), y1 = a.y(), x2 = b.x(), y2 = b.y();
    if (!surface::ClipSegment(x1, y1, x2, y2, r.left(), r.top(), r.right(), r.bottom())) {
        return false;
    }
    a = QPointF(x1, y1);
    b = QPointF(x2, y2);
    return true;
}

}  // namespace

PainterSurface::PainterSurface(QPainter& painter, const QRectF& area)
    : painter_(painter), area_(area.normalized()) {
    // Until the caller sets its own, the scale runs from 0 to 1 both ways, with (0, 0) at the
    // area's top left.
    SetScale(0, 0, 1, 1);
}

int PainterSurface::PixelWidth() const {
    return static_cast<int>(std::lround(area_.width()));
}

int PainterSurface::PixelHeight() const {
    return static_cast<int>(std::lround(area_.height()));
}

void PainterSurface::SetScale(Single left, Single top, Single right, Single bottom) {
    const double w = static_cast<double>(right) - left;
    const double h = static_cast<double>(bottom) - top;
    // With the area at x = 100, 200 wide, and a scale from 10 to 20, sx_ is 20 and ox_ is 100 -
    // 200 = -100, so 15 lands at 15 * 20 - 100 = 200, the middle. A scale that runs backwards
    // gives a negative factor and mirrors the picture.
    sx_ = area_.width() / w;
    sy_ = area_.height() / h;
    ox_ = area_.left() - left * sx_;
    oy_ = area_.top() - top * sy_;
    // Equal ends divide by zero, so the flag records whether the factors can be used.
    scaleValid_ = w != 0 && h != 0 && std::isfinite(sx_) && std::isfinite(sy_) &&
                  std::isfinite(ox_) && std::isfinite(oy_);
}

// Fills the area at once, so it belongs before the drawing.
void PainterSurface::SetBackColor(Rgb color) {
    back_ = color;
    Clear();
}

void PainterSurface::SetLineWidth(int pixels) {
    // A QPen of width 0 would stay one pixel wide whatever the painter's transform, so 1 is the
    // least.
    lineWidth_ = std::max(1, pixels);
}

QPen PainterSurface::Pen(Rgb color) const {
    QPen pen(ToQColor(color), lineWidth_);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void PainterSurface::Clear() {
    painter_.fillRect(area_, ToQColor(back_));
}

void PainterSurface::StrokeLine(double x1, double y1, double x2, double y2, Rgb color) {
    if (!Usable()) {
        return;
    }
    QPointF a = Map(x1, y1), b = Map(x2, y2);
    if (!Finite(a) || !Finite(b) || !ClipToRect(a, b, area_)) {
        return;
    }
    painter_.setPen(Pen(color));
    painter_.drawLine(a, b);
}

void PainterSurface::Line(Single x1, Single y1, Single x2, Single y2, Rgb color) {
    StrokeLine(x1, y1, x2, y2, color);
    // The point moves even when nothing was drawn, so a following LineBy still starts from the
    // line's end.
    currentX_ = x2;
    currentY_ = y2;
}

void PainterSurface::LineBy(Single dx, Single dy) {
    const Single x2 = currentX_ + dx;
    const Single y2 = currentY_ + dy;
    StrokeLine(currentX_, currentY_, x2, y2, fore_);
    currentX_ = x2;
    currentY_ = y2;
}

bool PainterSurface::DeviceRect(Single x1, Single y1, Single x2, Single y2, QRectF& rect) const {
    if (!Usable()) {
        return false;
    }
    const QPointF a = Map(x1, y1), b = Map(x2, y2);
    if (!Finite(a) || !Finite(b)) {
        return false;
    }
    // Normalised because a backward scale swaps the corners.
    rect = QRectF(a, b).normalized();
    return true;
}

void PainterSurface::Box(Single x1, Single y1, Single x2, Single y2, Rgb color) {
    QRectF r;
    if (DeviceRect(x1, y1, x2, y2, r)) {
        painter_.setPen(Pen(color));
        if (area_.contains(r)) {
            painter_.setBrush(Qt::NoBrush);
            painter_.drawRect(r);  // one element of a vector picture, not four
        } else {
            // Four clipped sides of a box that reaches out of the area: only what is inside.
            const QPointF corners[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
            for (int k = 0; k < 4; ++k) {
                QPointF a = corners[k], b = corners[(k + 1) % 4];
                if (ClipToRect(a, b, area_)) {
                    painter_.drawLine(a, b);
                }
            }
        }
    }
    currentX_ = x2;
    currentY_ = y2;
}

void PainterSurface::FilledBox(Single x1, Single y1, Single x2, Single y2, Rgb color) {
    QRectF r;
    if (DeviceRect(x1, y1, x2, y2, r)) {
        r = r.intersected(area_);
        if (!r.isEmpty()) {
            painter_.fillRect(r, ToQColor(color));
        }
    }
    currentX_ = x2;
    currentY_ = y2;
}

void PainterSurface::CellPicture(const CellRaster& raster) {
    const auto count =
        static_cast<std::size_t>(raster.columns) * static_cast<std::size_t>(raster.rows);
    QRectF target;
    // The size has to match exactly: the QImage below reads the raster's own memory without
    // copying it, columns * rows pixels of 4 bytes.
    if (raster.columns <= 0 || raster.rows <= 0 || raster.pixels.size() != count ||
        !DeviceRect(raster.left, raster.top, raster.right, raster.bottom, target) ||
        !target.intersects(area_)) {
        return;
    }
    const QImage picture(reinterpret_cast<const uchar*>(raster.pixels.data()), raster.columns,
                         raster.rows, static_cast<qsizetype>(raster.columns) * 4,
                         QImage::Format_RGB32);
    const QPointF a = Map(raster.left, raster.top), b = Map(raster.right, raster.bottom);
    // target has lost its direction, so the unsorted corners tell whether the picture must be
    // flipped.
    const bool mirrorX = a.x() > b.x(), mirrorY = a.y() > b.y();
    // Scaled into a transparent layer of the area's pixels first, so that the picture the
    // painter gets ends exactly at the area's edges whatever its engine clips.
    const QSize pixels(std::max(1, PixelWidth()), std::max(1, PixelHeight()));
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter scaling(&layer);
        // Moves the area's corner to 0 first, then stretches: an area 200.4 wide has 200 pixels,
        // so its right edge goes from 200.4 to exactly 200.
        const QTransform toLayer =
            QTransform::fromTranslate(-area_.left(), -area_.top()) *
            QTransform::fromScale(pixels.width() / area_.width(), pixels.height() / area_.height());
        scaling.drawImage(toLayer.mapRect(target), picture.mirrored(mirrorX, mirrorY));
    }
    painter_.drawImage(area_, layer);
}

void PainterSurface::Circle(Single x, Single y, Single radius, Rgb color) {
    currentX_ = x;
    currentY_ = y;
    if (!Usable()) {
        return;
    }
    const QPointF c = Map(x, y);
    // The horizontal factor serves both ways, so the circle stays round when sx_ and sy_ differ;
    // abs covers a backward scale.
    const double r = std::abs(radius * sx_);
    if (!Finite(c) || !std::isfinite(r) ||
        !area_.intersects(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r))) {
        return;
    }
    painter_.setPen(Pen(color));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawEllipse(c, r, r);
}

void PainterSurface::MoveTo(Single x, Single y) {
    currentX_ = x;
    currentY_ = y;
}

void PainterSurface::Print(const std::string& text) {
    // Fonts need a QGuiApplication; under a plain QCoreApplication the text is left out and the
    // shapes are still drawn.
    if (!Usable() || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    const QPointF at = Map(currentX_, currentY_);
    if (!Finite(at) || !area_.contains(at)) {
        return;
    }
    if (!fontChosen_) {
        font_ = painter_.font();
        font_.setPixelSize(10);  // as on the window's picture boxes
        fontChosen_ = true;
    }
    painter_.setFont(font_);
    painter_.setPen(QPen(ToQColor(fore_), 1));
    const QFontMetricsF metrics(font_);
    // drawText places the baseline, but the current point is the top of the text: with an ascent
    // of 9, a point at y = 20 puts the baseline at 29.
    painter_.drawText(at + QPointF(0, metrics.ascent()), QString::fromStdString(text));
}

}  // namespace vost
