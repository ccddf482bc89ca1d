#include "ui/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

#include "view/ViewGeometry.h"

namespace vost {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void PictureBox::SetPixelGeometry(const QRect& rect) {
    setGeometry(rect);
    const int width = std::max(rect.width(), 1);
    const int height = std::max(rect.height(), 1);
    if (surface_.image().width() != width || surface_.image().height() != height) {
        surface_.Resize(width, height);
    }
}

void PictureBox::SetModel(const ModelState* model) {
    model_ = model;
}

ModelPoint PictureBox::ToModel(const QPointF& position) const {
    return CanvasToModel(*model_, position.x(), position.y(), surface_.image().width(),
                         surface_.image().height());
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, palette().window());
    painter.drawImage(area.topLeft(), surface_.image(), area);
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
