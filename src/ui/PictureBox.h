#pragma once
// A picture box: a widget that shows the retained image of its drawing surface 1:1. What is
// drawn stays in the image and reappears whenever the widget is repainted. When it is given
// the model, it reports presses and pointer moves in model millimetres.
#include <QWidget>

#include "image/QImageSurface.h"
#include "model/ModelState.h"
#include "view/ViewGeometry.h"

namespace vost {

class PictureBox : public QWidget {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent = nullptr);

    QImageSurface& surface() { return surface_; }
    const QImageSurface& surface() const { return surface_; }

    // Places the box (pixels) and resizes its image to match; the image then has to be
    // redrawn.
    void SetPixelGeometry(const QRect& rect);

    // The model whose view maps positions; without one the box reports nothing.
    void SetModel(const ModelState* model);

    // Model millimetres of a position in the box (pixels from its top-left corner).
    ModelPoint ToModel(const QPointF& position) const;

  signals:
    void pressed(Qt::MouseButton button, vost::Single x, vost::Single y);
    void moved(vost::Single x, vost::Single y);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QImageSurface surface_{1, 1};
    QSize logicalSize_{1, 1};  // of the layout; the image has the screen's pixels
    const ModelState* model_ = nullptr;
};

}  // namespace vost
