/*
 * Keeps a drawing in an image and copies the exposed part to the screen on each repaint, while
 * mouse events are turned into model coordinates and emitted as signals. Two sizes are kept apart:
 * logicalSize_ in layout pixels serves the mouse, the surface's own size in screen pixels serves
 * painting.
 */
#include "ui/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "view/ViewGeometry.h"

namespace vost {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only while a button is held down.
    setMouseTracking(true);
}

void PictureBox::SetPixelGeometry(const QRect& rect) {
    setGeometry(rect);
    logicalSize_ = QSize(std::max(rect.width(), 1), std::max(rect.height(), 1));
    // On a high-density screen the image has the screen's pixels, not the layout's: drawn at
    // that size it is sharp instead of scaled up.
    const double ratio = devicePixelRatioF();
    // At ratio 1.5 a box 301 wide gets an image of lround(451.5) = 452 pixels.
    const int width = std::max(1, static_cast<int>(std::lround(logicalSize_.width() * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(logicalSize_.height() * ratio)));
    if (surface_.image().width() != width || surface_.image().height() != height ||
        surface_.PixelRatio() != ratio) {
        surface_.SetPixelRatio(ratio);
        surface_.Resize(width, height);
    }
}

void PictureBox::SetModel(const ModelState* model) {
    model_ = model;
}

// Needs a model: model_ is dereferenced unchecked, so the mouse handlers test it first.
ModelPoint PictureBox::ToModel(const QPointF& position) const {
    return CanvasToModel(*model_, position.x(), position.y(), logicalSize_.width(),
                         logicalSize_.height());
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, palette().window());
    // The event's area is in layout pixels, the source in image pixels: at ratio 2, x 10 and width
    // 50 read 100 image pixels from x 20.
    const double ratio = surface_.PixelRatio();
    const QRectF source(area.x() * ratio, area.y() * ratio, area.width() * ratio,
                        area.height() * ratio);
    painter.drawImage(QRectF(area), surface_.image(), source);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (model_ == nullptr) {
        QWidget::mousePressEvent(event);
        return;
    }
    const ModelPoint point = ToModel(event->position());
    emit pressed(event->button(), point.x, point.y);
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    if (model_ == nullptr) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const ModelPoint point = ToModel(event->position());
    emit moved(point.x, point.y);
}

}  // namespace vost
