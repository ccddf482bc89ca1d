#pragma once
// The drawing surface on a QImage, painted with QPainter, antialiasing off so that cell
// colours are exact. It is the retained image of a picture box: what is drawn stays until it
// is drawn over, and image() is what Copy image puts on the clipboard. QtGui only.
#include <QImage>
#include <QString>

#include "view/DrawingSurface.h"

namespace vost {

class QImageSurface : public DrawingSurface {
public:
    QImageSurface(int widthPixels, int heightPixels);

    // New pixel size; the image is re-created in the background colour.
    void Resize(int widthPixels, int heightPixels);
    const QImage& image() const { return image_; }
    bool SavePng(const QString& path) const;

    // DrawingSurface
    void SetScale(Single left, Single top, Single right, Single bottom) override;
    void SetBackColor(Rgb color) override;
    void SetForeColor(Rgb color) override;
    void SetLineWidth(int pixels) override;
    void Clear() override;
    void Line(Single x1, Single y1, Single x2, Single y2, Rgb color) override;
    void LineBy(Single dx, Single dy) override;
    void Box(Single x1, Single y1, Single x2, Single y2, Rgb color) override;
    void FilledBox(Single x1, Single y1, Single x2, Single y2, Rgb color) override;
    void Circle(Single x, Single y, Single radius, Rgb color) override;
    void MoveTo(Single x, Single y) override;
    void Print(const std::string& text) override;
    Rgb ForeColor() const override { return fore_; }
    int LineWidth() const override { return lineWidth_; }

private:
    QImage image_;
    Single left_ = 0, top_ = 0, right_ = 1, bottom_ = 1;
    Single currentX_ = 0, currentY_ = 0;
    Rgb back_{255, 255, 255}, fore_{0, 0, 0};
    int lineWidth_ = 1;
};

}  // namespace vost
