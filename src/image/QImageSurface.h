#pragma once
// The drawing surface on a QImage, painted with QPainter, antialiasing off so that cell
// colours are exact. It is the retained image of a picture box: what is drawn stays until it
// is drawn over, and image() is what Copy image puts on the clipboard. QtGui only.
//
// A user point lies in the pixel that contains it (the user scale maps the surface edges to
// the image edges). Lines are clipped before they reach the painter, so far-away or huge
// coordinates cost nothing; primitives with non-finite coordinates, and everything drawn
// while the scale is degenerate (left = right or top = bottom), are skipped.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <QString>
#include <QTransform>

#include <string>
#include <unordered_map>

#include "view/DrawingSurface.h"

namespace vost {

class QImageSurface : public DrawingSurface {
  public:
    QImageSurface(int widthPixels, int heightPixels);
    ~QImageSurface() override;
    QImageSurface(const QImageSurface&) = delete;
    QImageSurface& operator=(const QImageSurface&) = delete;

    // New pixel size; the image is re-created in the background colour. The user scale
    // keeps its coordinates and now spans the new size.
    void Resize(int widthPixels, int heightPixels);
    // The picture as drawn so far (ends the painting in progress; the next primitive starts
    // a new one).
    const QImage& image() const;
    bool SavePng(const QString& path) const;
    // Device pixels per layout pixel (a high-density screen has 2): line widths and the text
    // size follow it, so that a picture of ratio times the pixels looks as it would at 1
    // but sharp. The caller sizes the image in device pixels.
    void SetPixelRatio(double ratio);
    double PixelRatio() const { return pixelRatio_; }
    // Puts back a picture that image() gave for the same size (an undone change shows what
    // it showed); a picture of another size is ignored.
    void RestoreImage(const QImage& picture);
    // User coordinates to pixels of the current scale.
    const QTransform& transform() const { return transform_; }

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
    // One image scaled onto the canvas, each device pixel taking the raster pixel under its
    // centre.
    void CellPicture(const CellRaster& raster) override;
    void MoveTo(Single x, Single y) override;
    // Text with its top-left corner at the current position; the position does not move.
    // Needs a QGuiApplication (fonts); without one the text is skipped.
    void Print(const std::string& text) override;
    Rgb ForeColor() const override { return fore_; }
    int LineWidth() const override { return lineWidth_; }
    int PixelWidth() const override { return image_.width(); }
    int PixelHeight() const override { return image_.height(); }

  private:
    QPainter& Painter();
    void EndPainting() const;
    // Sets the painter's pen unless it is that pen already (the painter is active).
    void UsePen(Rgb color, int width);
    void UpdateTransform();
    QPointF Map(double x, double y) const { return {x * sx_ + ox_, y * sy_ + oy_}; }
    void StrokeLine(double x1, double y1, double x2, double y2, Rgb color);
    bool PixelRect(Single x1, Single y1, Single x2, Single y2, QRect& rect) const;
    // Boxes are axis-aligned: their pixels are written straight into the image, which is
    // exact and far cheaper than a painter call per cell.
    // Corners inclusive, clipped here.
    void FillPixels(int left, int top, int right, int bottom, QRgb value);

    QImage image_;
    mutable QPainter painter_;
    mutable bool painting_ = false;
    bool penSet_ = false;
    bool fontSet_ = false;  // the painter has textFont_
    QFont textFont_;
    bool textFontChosen_ = false;
    // Laid-out texts: the colour bar prints the same caption and, once a run settles, the same
    // level labels at every step, and laying out text costs more than drawing it.
    std::unordered_map<std::string, QStaticText> laidOut_;
    Rgb penColor_;
    int penWidth_ = 1;
    int width_ = 0, height_ = 0;  // of image_
    // The last box's corners and pixels.
    mutable Single lastBox_[4] = {0, 0, 0, 0};
    mutable QRect lastRect_;
    mutable bool lastBoxValid_ = false;
    QTransform transform_;
    double sx_ = 1, sy_ = 1, ox_ = 0, oy_ = 0;  // transform_ as plain numbers
    bool scaleValid_ = true;
    Single left_ = 0, top_ = 0, right_ = 1, bottom_ = 1;
    Single currentX_ = 0, currentY_ = 0;
    Rgb back_{255, 255, 255}, fore_{0, 0, 0};
    int lineWidth_ = 1;
    int deviceLineWidth_ = 1;  // lineWidth_ in device pixels
    double pixelRatio_ = 1;
};

}  // namespace vost
