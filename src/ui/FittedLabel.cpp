/*
 * Draws a label's text on one line, stepping the font size down until the line fits or the
 * smallest size stops it. The size is worked out at every paint from the current text, font and
 * contents rectangle, so nothing has to be kept up to date.
 */
#include "ui/FittedLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>

namespace vost {

namespace {

bool Fits(const QFont& font, const QString& text, QSize box) {
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(text) <= box.width() && metrics.height() <= box.height();
}

}  // namespace

QFont FittedFont(const QFont& font, const QString& text, QSize box) {
    QFont fitted = font;
    // A font set in pixels reports -1 here, skips the loop and comes back unchanged. A 9-point
    // font that first fits at 8.5 takes two passes.
    double size = font.pointSizeF();
    // Quarter points: hinting makes the advance step with the size, not scale with it.
    while (size > kSmallestPointSize && !Fits(fitted, text, box)) {
        size -= 0.25;
        fitted.setPointSizeF(size);
    }
    return fitted;
}

FittedLabel::FittedLabel(QWidget* parent) : QLabel(parent) {}

void FittedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect box = contentsRect();
    painter.setFont(FittedFont(font(), text(), box.size()));
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(box, static_cast<int>(alignment()) | Qt::TextSingleLine, text());
}

}  // namespace vost
