/*
 * Paints drawing calls given in user units into a retained 32-bit image. SetScale builds the
 * transform from user units to pixels; shapes and text pass through it, are dropped when the
 * result is not finite, and are limited to a bounded range before the conversion to int. One
 * painter is opened by the first drawing call and stays active across calls until the image is
 * replaced, read or destroyed. Lines, boxes, circles, moves and text share one current point, kept
 * in user units.
 */
#include "view/QImageSurface.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace vost {

namespace {

QColor ToQColor(Rgb c) {
    return QColor(c.red, c.green, c.blue);
}

// Device coordinates further out than this are clipped or clamped: nothing beyond a few
// pixels outside the image can change a pixel, and int conversion stays safe.
constexpr double kMargin = 4.0;

// Liang-Barsky clip of the segment to [xmin, xmax] x [ymin, ymax]; false when nothing is left.
// A clipped end is put exactly on its clipping edge: with far-away end points the
// interpolation alone would lose that coordinate to cancellation.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin,
                 double xmax, double ymax) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double t0 = 0.0;
    double t1 = 1.0;
    int edge0 = -1;
    int edge1 = -1;
    // Index k stands for the left, right, top and bottom edge. A negative p means the segment runs
    // inwards across that edge, a positive p outwards, and q is how far the start point lies
    // inside it. From x = -10 to 30 with xmin = -4, p = -40 and q = -6 give t = 0.15, where x is
    // -4.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - xmin, xmax - x1, y1 - ymin, ymax - y1};
    for (int k = 0; k < 4; ++k) {
        // Parallel to this edge: there is no crossing to compute, and the segment is lost only if
        // it lies outside.
        if (p[k] == 0.0) {
            if (q[k] < 0.0) {
                return false;
            }
            continue;
        }
        const double t = q[k] / p[k];
        // The strict comparisons leave the edge at -1 for an end that is already inside, so that
        // end keeps its exact coordinates.
        if (p[k] < 0.0 && t > t0) {
            t0 = t;
            edge0 = k;
        } else if (p[k] > 0.0 && t < t1) {
            t1 = t;
            edge1 = k;
        }
        if (t0 > t1) {
            return false;
        }
    }
    const double edges[4] = {xmin, xmax, ymin, ymax};
    const auto place = [&](double t, int edge, double& x, double& y) {
        const double sx = x1 + t * dx;
        const double sy = y1 + t * dy;
        x = edge == 0 || edge == 1 ? edges[edge] : sx;
        y = edge == 2 || edge == 3 ? edges[edge] : sy;
    };
    // The new ends go into copies because place still reads x1 and y1 by reference; storing the
    // first end early would shift the second.
    double ax = x1, ay = y1, bx = x2, by = y2;
    if (edge0 >= 0) {
        place(t0, edge0, ax, ay);
    }
    if (edge1 >= 0) {
        place(t1, edge1, bx, by);
    }
    x1 = ax;
    y1 = ay;
    x2 = bx;
    y2 = by;
    return true;
}

// Floor, not truncation: -0.5 becomes -1, so a point just outside the image does not land on pixel
// 0. The value must be finite and within int range, which the callers ensure beforehand.
int PixelOf(double device) {
    return static_cast<int>(std::floor(device));
}

}  // namespace

QImageSurface::QImageSurface(int widthPixels, int heightPixels) {
    Resize(widthPixels, heightPixels);
}

QImageSurface::~QImageSurface() {
    EndPainting();
}

// The painter must end before the image it paints on is replaced. Negative sizes count as 0, which
// gives a null image that the drawing methods skip. The transform depends on the pixel size, so it
// is rebuilt last.
void QImageSurface::Resize(int widthPixels, int heightPixels) {
    EndPainting();
    image_ = QImage(std::max(0, widthPixels), std::max(0, heightPixels), QImage::Format_RGB32);
    image_.fill(ToQColor(back_));
    UpdateTransform();
}

const QImage& QImageSurface::image() const {
    EndPainting();
    return image_;
}

bool QImageSurface::SavePng(const QString& path) const {
    return image().save(path, "PNG");
}

// A newly opened painter has default pen, brush and font, and nothing carries over from the one
// before. That is why each drawing method sets the pen or font it needs on every call.
QPainter& QImageSurface::Painter() {
    if (!painter_.isActive()) {
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing, false);
    }
    return painter_;
}

void QImageSurface::EndPainting() const {
    if (painter_.isActive()) {
        painter_.end();
    }
}

// Maps left to pixel 0 and right to the image width, likewise top and bottom. With left = -10,
// right = 90 and 200 pixels, sx is 2 and user 0 falls on pixel 20. A bottom smaller than top gives
// a negative sy, so y grows upwards. An empty or non-finite scale clears scaleValid_, and drawing
// is skipped until a usable one is set.
void QImageSurface::UpdateTransform() {
    const double w = right_ - left_;
    const double h = bottom_ - top_;
    const double sx = image_.width() / w;
    const double sy = image_.height() / h;
    scaleValid_ = std::isfinite(left_) && std::isfinite(top_) && std::isfinite(sx) &&
                  std::isfinite(sy) && w != 0.0 && h != 0.0;
    transform_ = scaleValid_ ? QTransform(sx, 0, 0, sy, -left_ * sx, -top_ * sy) : QTransform();
}

void QImageSurface::SetScale(Single left, Single top, Single right, Single bottom) {
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    UpdateTransform();
}

// Erases the picture as well, so it has to come before the drawing.
void QImageSurface::SetBackColor(Rgb color) {
    back_ = color;
    Clear();
}

void QImageSurface::SetForeColor(Rgb color) {
    fore_ = color;
}

void QImageSurface::SetLineWidth(int pixels) {
    lineWidth_ = std::max(1, pixels);
}

// Fills in pixels, independent of the scale, so it works even while the scale is invalid. The
// current point and the colours stay.
void QImageSurface::Clear() {
    if (image_.isNull()) {
        return;
    }
    Painter().fillRect(image_.rect(), ToQColor(back_));
}

// Leaves the current point alone; the callers move it even when nothing could be drawn, so a
// following LineBy starts where it should.
void QImageSurface::StrokeLine(double x1, double y1, double x2, double y2, Rgb color) {
    if (!scaleValid_ || image_.isNull()) {
        return;
    }
    const QPointF a = transform_.map(QPointF(x1, y1));
    const QPointF b = transform_.map(QPointF(x2, y2));
    double ax = a.x(), ay = a.y(), bx = b.x(), by = b.y();
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) {
        return;
    }
    if (!ClipSegment(ax, ay, bx, by, -kMargin, -kMargin, image_.width() + kMargin,
                     image_.height() + kMargin)) {
        return;
    }
    QPainter& p = Painter();
    p.setPen(QPen(ToQColor(color), lineWidth_));
    p.drawLine(QPoint(PixelOf(ax), PixelOf(ay)), QPoint(PixelOf(bx), PixelOf(by)));
}

void QImageSurface::Line(Single x1, Single y1, Single x2, Single y2, Rgb color) {
    StrokeLine(x1, y1, x2, y2, color);
    currentX_ = x2;
    currentY_ = y2;
}

void QImageSurface::LineBy(Single dx, Single dy) {
    const Single x2 = currentX_ + dx;
    const Single y2 = currentY_ + dy;
    StrokeLine(currentX_, currentY_, x2, y2, fore_);
    currentX_ = x2;
    currentY_ = y2;
}

// Accepts the corners in either order. At 10 pixels per unit, 2 to 4 becomes columns 20 to 40,
// which is 21 columns, so neighbouring cells share their border column. A rectangle wholly outside
// collapses into the margin, where a fill changes no visible pixel.
bool QImageSurface::PixelRect(Single x1, Single y1, Single x2, Single y2, QRect& rect) const {
    if (!scaleValid_ || image_.isNull()) {
        return false;
    }
    const QPointF a = transform_.map(QPointF(x1, y1));
    const QPointF b = transform_.map(QPointF(x2, y2));
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) ||
        !std::isfinite(b.y())) {
        return false;
    }
    const double w = image_.width() + kMargin;
    const double h = image_.height() + kMargin;
    const int left = PixelOf(std::clamp(std::min(a.x(), b.x()), -kMargin, w));
    const int right = PixelOf(std::clamp(std::max(a.x(), b.x()), -kMargin, w));
    const int top = PixelOf(std::clamp(std::min(a.y(), b.y()), -kMargin, h));
    const int bottom = PixelOf(std::clamp(std::max(a.y(), b.y()), -kMargin, h));
    rect = QRect(QPoint(left, top), QPoint(right, bottom));  // both corners included
    return true;
}

void QImageSurface::Box(Single x1, Single y1, Single x2, Single y2, Rgb color) {
    QRect r;
    if (PixelRect(x1, y1, x2, y2, r)) {
        QPainter& p = Painter();
        p.setPen(QPen(ToQColor(color), lineWidth_));
        // A closed polyline through the corner pixels keeps a thin outline on the border pixels
        // that FilledBox fills; drawRect would put the right and bottom sides one pixel further
        // out.
        const QPoint corners[5] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(),
                                   r.topLeft()};
        p.drawPolyline(corners, 5);
    }
    currentX_ = x2;
    currentY_ = y2;
}

void QImageSurface::FilledBox(Single x1, Single y1, Single x2, Single y2, Rgb color) {
    QRect r;
    if (PixelRect(x1, y1, x2, y2, r)) {
        Painter().fillRect(r, ToQColor(color));
    }
    currentX_ = x2;
    currentY_ = y2;
}

void QImageSurface::Circle(Single x, Single y, Single radius, Rgb color) {
    currentX_ = x;
    currentY_ = y;
    if (!scaleValid_ || image_.isNull()) {
        return;
    }
    const QPointF c = transform_.map(QPointF(x, y));
    // The horizontal scale alone sets the radius, so the shape stays round when the axes are
    // scaled differently; abs covers a scale that runs right to left.
    const double r = std::abs(radius * transform_.m11());
    // A centre further out than this cannot bring the circle into the image, and the limit also
    // keeps the int conversion in range.
    const double reach = image_.width() + image_.height() + r;
    if (!std::isfinite(c.x()) || !std::isfinite(c.y()) || !std::isfinite(r) ||
        std::abs(c.x()) > reach || std::abs(c.y()) > reach || r > 1e5) {
        return;
    }
    QPainter& p = Painter();
    p.setPen(QPen(ToQColor(color), lineWidth_));
    p.setBrush(Qt::NoBrush);
    const int rp = static_cast<int>(std::lround(r));
    p.drawEllipse(QPoint(PixelOf(c.x()), PixelOf(c.y())), rp, rp);
}

void QImageSurface::MoveTo(Single x, Single y) {
    currentX_ = x;
    currentY_ = y;
}

void QImageSurface::Print(const std::string& text) {
    // Qt needs a QGuiApplication for fonts; without one the text is left out and the rest of the
    // drawing still works.
    if (!scaleValid_ || image_.isNull() ||
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    const QPointF at = transform_.map(QPointF(currentX_, currentY_));
    if (!std::isfinite(at.x()) || !std::isfinite(at.y()) || std::abs(at.x()) > 1e6 ||
        std::abs(at.y()) > 1e6) {
        return;
    }
    QPainter& p = Painter();
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(QPen(ToQColor(fore_), 1));
    const QFontMetrics metrics(font);
    // drawText expects the baseline, so the ascent is added to put the top left of the text at the
    // current point, which does not advance.
    p.drawText(QPoint(PixelOf(at.x()), PixelOf(at.y()) + metrics.ascent()),
               QString::fromStdString(text));
}

}  // namespace vost
