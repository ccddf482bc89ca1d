/*
 * Draws into one QImage by two routes: lines, circles, text and rasters go through a QPainter that
 * is started on demand, while boxes are written straight into the pixel memory. The two routes
 * must not overlap, so direct writes, clearing, resizing and reading the picture end the painting
 * first, and the next painter call begins it anew with its pen and font set again. User
 * coordinates pass through the scale held in sx_, sy_, ox_ and oy_, are checked for finiteness and
 * limited to a range near the image before they become integers. Line, box, circle and move calls
 * also update the current position that LineBy and Print start from.
 */
#include "image/QImageSurface.h"

#include "image/SurfaceGeometry.h"
#include "view/CellRaster.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace vost {

using surface::ClipSegment;
using surface::ToQColor;

namespace {

// Device coordinates further out than this are clipped or clamped: nothing beyond a few
// pixels outside the image can change a pixel, and int conversion stays safe.
constexpr double kMargin = 4.0;

// floor for a device coordinate already limited to a small range (no library call).
int PixelOf(double device) {
    // The cast truncates towards zero, so -0.5 becomes 0 and the comparison lowers it to -1; 2.7
    // stays 2. Without that step, points just left of or above the image would land in its first
    // pixel.
    const int i = static_cast<int>(device);
    return device < i ? i - 1 : i;
}

}  // namespace

QImageSurface::QImageSurface(int widthPixels, int heightPixels) {
    Resize(widthPixels, heightPixels);
}

QImageSurface::~QImageSurface() {
    EndPainting();
}

// Painting ends before the image is replaced, since the painter is bound to the old one. The
// transform comes last because it reads the new image's size; negative sizes become 0, which the
// drawing methods treat as nothing to draw on.
void QImageSurface::Resize(int widthPixels, int heightPixels) {
    EndPainting();
    image_ = QImage(std::max(0, widthPixels), std::max(0, heightPixels), QImage::Format_RGB32);
    image_.fill(ToQColor(back_));
    UpdateTransform();
}

// The reference is to the live image, so later drawing shows through it; a caller that wants a
// snapshot has to copy the QImage.
const QImage& QImageSurface::image() const {
    EndPainting();
    return image_;
}

void QImageSurface::RestoreImage(const QImage& picture) {
    if (picture.size() != image_.size() || picture.format() != image_.format())
        return;
    EndPainting();
    // QImage shares its pixels on assignment; the next write detaches, so the caller's picture
    // stays as it was.
    image_ = picture;
}

bool QImageSurface::SavePng(const QString& path) const {
    return image().save(path, "PNG");
}

// A painter that has just begun carries default pen and font, so both cached flags are dropped
// here; otherwise UsePen and Print would skip settings that the new painter lacks.
QPainter& QImageSurface::Painter() {
    if (!painting_) {
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painting_ = true;
        penSet_ = false;
        fontSet_ = false;
    }
    return painter_;
}

void QImageSurface::UsePen(Rgb color, int width) {
    if (!penSet_ || color != penColor_ || width != penWidth_) {
        painter_.setPen(QPen(ToQColor(color), width));
        penSet_ = true;
        penColor_ = color;
        penWidth_ = width;
    }
}

// Callable from const methods because the painter and its flag are mutable: image() can finish
// pending drawing without being non-const itself.
void QImageSurface::EndPainting() const {
    if (painter_.isActive()) {
        painter_.end();
    }
    painting_ = false;
}

void QImageSurface::UpdateTransform() {
    // The remembered box holds pixels computed with the old scale or size.
    lastBoxValid_ = false;
    width_ = image_.width();
    height_ = image_.height();
    const double w = right_ - left_;
    const double h = bottom_ - top_;
    const double sx = image_.width() / w;
    const double sy = image_.height() / h;
    // A zero width or height divides to infinity or NaN, which the finiteness tests catch. For a
    // scale from 5 to 10 on 100 pixels, sx is 20 and the offset -100, so 5 maps to 0 and 10 to
    // 100.
    scaleValid_ = std::isfinite(left_) && std::isfinite(top_) && std::isfinite(sx) &&
                  std::isfinite(sy) && w != 0.0 && h != 0.0;
    transform_ = scaleValid_ ? QTransform(sx, 0, 0, sy, -left_ * sx, -top_ * sy) : QTransform();
    sx_ = transform_.m11();
    sy_ = transform_.m22();
    ox_ = transform_.dx();
    oy_ = transform_.dy();
}

void QImageSurface::SetScale(Single left, Single top, Single right, Single bottom) {
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    UpdateTransform();
}

// Changing the background also erases what has been drawn.
void QImageSurface::SetBackColor(Rgb color) {
    back_ = color;
    Clear();
}

void QImageSurface::SetForeColor(Rgb color) {
    fore_ = color;
}

void QImageSurface::SetLineWidth(int pixels) {
    lineWidth_ = std::max(1, pixels);
    // The requested width is kept apart from the device width, so a later ratio change can
    // recompute it: width 3 at ratio 1.5 gives 4.5, rounded to 5.
    deviceLineWidth_ = std::max(1, static_cast<int>(std::lround(lineWidth_ * pixelRatio_)));
}

void QImageSurface::SetPixelRatio(double ratio) {
    // Written as a negation so that NaN is refused along with zero and negative ratios.
    if (!(ratio > 0) || ratio == pixelRatio_)
        return;
    EndPainting();
    pixelRatio_ = ratio;
    // Same requested width, but this recomputes deviceLineWidth_ for the new ratio.
    SetLineWidth(lineWidth_);
    textFontChosen_ = false;
    fontSet_ = false;
    // These texts were laid out with the old font size.
    laidOut_.clear();
}

void QImageSurface::Clear() {
    EndPainting();
    image_.fill(ToQColor(back_));
}

void QImageSurface::FillPixels(int left, int top, int right, int bottom, QRgb value) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_ - 1);
    bottom = std::min(bottom, height_ - 1);
    if (left > right || top > bottom) {
        return;
    }
    if (painting_) {
        EndPainting();
    }
    uchar* const bits = image_.bits();  // detaches once if the picture was shared
    const qsizetype stride = image_.bytesPerLine();
    for (int v = top; v <= bottom; ++v) {
        auto* line = reinterpret_cast<QRgb*>(bits + v * stride);
        // std::fill stops before its end pointer, hence the + 1 to include the right column.
        std::fill(line + left, line + right + 1, value);
    }
}

void QImageSurface::StrokeLine(double x1, double y1, double x2, double y2, Rgb color) {
    if (!scaleValid_ || width_ == 0 || height_ == 0) {
        return;
    }
    const QPointF a = Map(x1, y1);
    const QPointF b = Map(x2, y2);
    double ax = a.x(), ay = a.y(), bx = b.x(), by = b.y();
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) {
        return;
    }
    // Clipping comes before PixelOf because casting a huge double to int is undefined; the margin
    // keeps the cut ends outside the visible pixels.
    if (!ClipSegment(ax, ay, bx, by, -kMargin, -kMargin, image_.width() + kMargin,
                     image_.height() + kMargin)) {
        return;
    }
    QPainter& p = Painter();
    UsePen(color, deviceLineWidth_);
    p.drawLine(QPoint(PixelOf(ax), PixelOf(ay)), QPoint(PixelOf(bx), PixelOf(by)));
}

void QImageSurface::Line(Single x1, Single y1, Single x2, Single y2, Rgb color) {
    StrokeLine(x1, y1, x2, y2, color);
    // The position moves even if the line was skipped or clipped away, so a following LineBy
    // starts from the requested end point.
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

// Turns two user corners, in either order, into an inclusive pixel rectangle that may reach
// slightly outside the image; callers clip it. Returns false when the scale, image or coordinates
// are unusable. The last result is reused for identical corners.
bool QImageSurface::PixelRect(Single x1, Single y1, Single x2, Single y2, QRect& rect) const {
    if (!scaleValid_ || width_ == 0 || height_ == 0) {
        return false;
    }
    // A cell is filled and then outlined between the same corners.
    if (x1 == lastBox_[0] && y1 == lastBox_[1] && x2 == lastBox_[2] && y2 == lastBox_[3] &&
        lastBoxValid_) {
        rect = lastRect_;
        return true;
    }
    const QPointF a = Map(x1, y1);
    const QPointF b = Map(x2, y2);
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) ||
        !std::isfinite(b.y())) {
        return false;
    }
    const double w = width_ + kMargin;
    const double h = height_ + kMargin;
    // Clamping keeps the cast in range while leaving far edges off the image: on a 100-pixel
    // width, -50 to 30 becomes -4 to 30, so Box does not draw a false left edge at column 0.
    const int left = PixelOf(std::clamp(std::min(a.x(), b.x()), -kMargin, w));
    const int right = PixelOf(std::clamp(std::max(a.x(), b.x()), -kMargin, w));
    const int top = PixelOf(std::clamp(std::min(a.y(), b.y()), -kMargin, h));
    const int bottom = PixelOf(std::clamp(std::max(a.y(), b.y()), -kMargin, h));
    rect = QRect(QPoint(left, top), QPoint(right, bottom));  // both corners included
    lastBox_[0] = x1;
    lastBox_[1] = y1;
    lastBox_[2] = x2;
    lastBox_[3] = y2;
    lastRect_ = rect;
    lastBoxValid_ = true;
    return true;
}

void QImageSurface::Box(Single x1, Single y1, Single x2, Single y2, Rgb color) {
    QRect r;
    if (PixelRect(x1, y1, x2, y2, r)) {
        // A pen of width w covers the edge pixel, (w - 1) / 2 pixels outside and w / 2
        // inside, as the painter's aliased pen does.
        const int out = (deviceLineWidth_ - 1) / 2;
        // Width 1 gives out 0 and in 0, width 2 gives 0 and 1, width 3 gives 1 and 1.
        const int in = deviceLineWidth_ / 2;
        const int left = r.left() - out, right = r.right() + in;
        const int top = r.top() - out, bottom = r.bottom() + in;
        const int v0 = std::max(top, 0), v1 = std::min(bottom, height_ - 1);
        const int u0 = std::max(left, 0), u1 = std::min(right, width_ - 1);
        if (v0 <= v1 && u0 <= u1) {
            if (painting_) {
                EndPainting();
            }
            const QRgb value = qRgb(color.red, color.green, color.blue);
            uchar* const bits = image_.bits();
            const qsizetype stride = image_.bytesPerLine();
            const auto fill = [&](QRgb* line, int from, int to) {
                from = std::max(from, 0);
                to = std::min(to, width_ - 1);
                if (from <= to) {
                    std::fill(line + from, line + to + 1, value);
                }
            };
            for (int v = v0; v <= v1; ++v) {
                auto* line = reinterpret_cast<QRgb*>(bits + v * stride);
                // Rows within the pen's reach of the top or bottom edge are filled across; the
                // rest get only the two side strips. In a box thinner than the pen the strips
                // overlap and repaint the same colour.
                if (v <= r.top() + in || v >= r.bottom() - out) {
                    fill(line, left, right);  // top or bottom edge
                } else {
                    fill(line, left, r.left() + in);
                    fill(line, r.right() - out, right);
                }
            }
        }
    }
    currentX_ = x2;
    currentY_ = y2;
}

void QImageSurface::FilledBox(Single x1, Single y1, Single x2, Single y2, Rgb color) {
    QRect r;
    if (PixelRect(x1, y1, x2, y2, r)) {
        FillPixels(r.left(), r.top(), r.right(), r.bottom(),
                   qRgb(color.red, color.green, color.blue));
    }
    currentX_ = x2;
    currentY_ = y2;
}

// Draws a raster whose pixel count must equal columns times rows; otherwise nothing is drawn. The
// current position is left alone.
void QImageSurface::CellPicture(const CellRaster& raster) {
    const auto count =
        static_cast<std::size_t>(raster.columns) * static_cast<std::size_t>(raster.rows);
    if (!scaleValid_ || width_ == 0 || height_ == 0 || raster.columns <= 0 || raster.rows <= 0 ||
        raster.pixels.size() != count) {
        return;
    }
    const QPointF a = Map(raster.left, raster.top);
    const QPointF b = Map(raster.right, raster.bottom);
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) ||
        !std::isfinite(b.y())) {
        return;
    }
    // This QImage wraps the raster's memory without copying it, so the raster must stay alive
    // until drawImage returns.
    QImage picture(reinterpret_cast<const uchar*>(raster.pixels.data()), raster.columns,
                   raster.rows, static_cast<qsizetype>(raster.columns) * 4, QImage::Format_RGB32);
    // A scale with left > right or bottom > top mirrors the picture.
    if (a.x() > b.x() || a.y() > b.y()) {
        // The mirrored copy owns its pixels, and from here on its first column and row lie at the
        // smaller device coordinates.
        picture = picture.mirrored(a.x() > b.x(), a.y() > b.y());
    }
    // The pixels a filled box between the same corners covers, both corner pixels included.
    const double left = std::floor(std::min(a.x(), b.x()));
    const double top = std::floor(std::min(a.y(), b.y()));
    const QRectF target(left, top, std::floor(std::max(a.x(), b.x())) + 1 - left,
                        std::floor(std::max(a.y(), b.y())) + 1 - top);
    // Only the raster pixels that reach the image are scaled: a view panned far away or zoomed
    // in leaves a small part of a huge target.
    const QRectF source = picture.rect();
    const double perColumn = target.width() / raster.columns;
    const double perRow = target.height() / raster.rows;
    // With the target's left at -1000, 10 pixels per column, 300 columns and a width of 200,
    // firstOf gives floor(99.6) = 99 and endOf gives ceil(120.4) = 121, so 22 columns are scaled.
    const auto firstOf = [](double from, double per, int cells) {
        return std::clamp(std::floor((-kMargin - from) / per), 0.0, static_cast<double>(cells));
    };
    const auto endOf = [](double from, double per, double size, int cells) {
        return std::clamp(std::ceil((size + kMargin - from) / per), 0.0,
                          static_cast<double>(cells));
    };
    const double c0 = firstOf(target.left(), perColumn, raster.columns);
    const double c1 = endOf(target.left(), perColumn, width_, raster.columns);
    const double r0 = firstOf(target.top(), perRow, raster.rows);
    const double r1 = endOf(target.top(), perRow, height_, raster.rows);
    if (c1 <= c0 || r1 <= r0) {
        return;
    }
    const QRectF visible(source.left() + c0, source.top() + r0, c1 - c0, r1 - r0);
    // Cut at whole raster cells with the same per-cell size, so the visible part falls where it
    // would in the full picture.
    const QRectF onCanvas(target.left() + c0 * perColumn, target.top() + r0 * perRow,
                          (c1 - c0) * perColumn, (r1 - r0) * perRow);
    Painter().drawImage(onCanvas, picture, visible);
}

void QImageSurface::Circle(Single x, Single y, Single radius, Rgb color) {
    currentX_ = x;
    currentY_ = y;
    if (!scaleValid_ || width_ == 0 || height_ == 0) {
        return;
    }
    const QPointF c = Map(x, y);
    // The radius follows the horizontal scale alone, so the shape stays round in pixels even if
    // the axes are scaled differently.
    const double r = std::abs(radius * sx_);
    // A centre further out than this on either axis cannot touch the image; the separate limit on
    // r bounds the integer radius.
    const double reach = image_.width() + image_.height() + r;
    if (!std::isfinite(c.x()) || !std::isfinite(c.y()) || !std::isfinite(r) ||
        std::abs(c.x()) > reach || std::abs(c.y()) > reach || r > 1e5) {
        return;
    }
    QPainter& p = Painter();
    UsePen(color, deviceLineWidth_);
    p.setBrush(Qt::NoBrush);
    const int rp = static_cast<int>(std::lround(r));
    p.drawEllipse(QPoint(PixelOf(c.x()), PixelOf(c.y())), rp, rp);
}

void QImageSurface::MoveTo(Single x, Single y) {
    currentX_ = x;
    currentY_ = y;
}

void QImageSurface::Print(const std::string& text) {
    if (!scaleValid_ || width_ == 0 || height_ == 0 ||
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    const QPointF at = Map(currentX_, currentY_);
    if (!std::isfinite(at.x()) || !std::isfinite(at.y()) || std::abs(at.x()) > 1e6 ||
        std::abs(at.y()) > 1e6) {
        return;
    }
    QPainter& p = Painter();
    if (!fontSet_) {
        if (!textFontChosen_) {
            // The painter's own font supplies the family, and only the pixel size is replaced: 10
            // at ratio 1, 20 at ratio 2.
            textFont_ = p.font();
            // "-1.23E+04" fits the colour bar of the first layout.
            textFont_.setPixelSize(std::max(1, static_cast<int>(std::lround(10 * pixelRatio_))));
            textFontChosen_ = true;
        }
        p.setFont(textFont_);
        fontSet_ = true;
    }
    // Text uses pen width 1 whatever the line width; the next line or circle gets its own pen back
    // through UsePen.
    UsePen(fore_, 1);
    constexpr std::size_t kLaidOutLimit = 512;
    // The cache is emptied whole at the limit, so changing labels cannot make it grow without
    // bound.
    if (laidOut_.size() >= kLaidOutLimit) {
        laidOut_.clear();
    }
    auto [entry, added] = laidOut_.try_emplace(text);
    // Only a text seen for the first time is laid out, with the font the painter now has; a
    // repeated one goes straight to drawing.
    if (added) {
        entry->second.setText(QString::fromStdString(text));
        entry->second.setTextFormat(Qt::PlainText);
        entry->second.prepare(QTransform(), textFont_);
    }
    p.drawStaticText(QPoint(PixelOf(at.x()), PixelOf(at.y())), entry->second);
}

}  // namespace vost
