/*
 * Renders the built-in SVG once per size into a transparent square pixmap and gathers the pixmaps
 * in one icon; an SVG that cannot be read gives an empty icon.
 */
#include "ApplicationIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace vost {

QIcon ApplicationIcon() {
    QSvgRenderer renderer(QStringLiteral(":/vost/vost.svg"));
    QIcon icon;
    if (!renderer.isValid()) {
        return icon;
    }
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace vost
