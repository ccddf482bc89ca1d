/*
 * Draws the map and its colour bar with one painter into an SVG held in memory, and passes it on
 * for writing only when the drawing succeeded. Two PainterSurface objects split the picture
 * between them, each with its own scale, so the shared drawing functions see two separate
 * canvases.
 */
#include "image/MapSvg.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QSvgGenerator>

#include "export/ExportChecks.h"
#include "export/ExportFile.h"
#include "image/PainterSurface.h"
#include "view/ContourMaps.h"
#include "view/ViewGeometry.h"

namespace vost {

std::optional<Message> FormatMapSvg(const ModelState& model, Integer imageMode, MapPictureSize size,
                                    std::string& svg) {
    const bool potential = imageMode == 2;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    const QSize whole(size.canvasWidth + size.colorBarWidth, size.canvasHeight);
    generator.setSize(whole);
    generator.setViewBox(QRect(QPoint(0, 0), whole));
    generator.setResolution(96);
    generator.setTitle(potential ? QStringLiteral("Potential") : QStringLiteral("stress(MPa)"));

    std::optional<Message> failure;
    {
        // The block ends the painter before bytes is read: QSvgGenerator completes the document
        // only when painting ends.
        QPainter painter(&generator);
        PainterSurface canvas(painter, QRectF(0, 0, size.canvasWidth, size.canvasHeight));
        // Starts where the canvas ends: with a canvas 600 wide and a bar of 80, the bar covers x
        // from 600 to 680.
        PainterSurface colorBar(painter,
                                QRectF(size.canvasWidth, 0, size.colorBarWidth, size.canvasHeight));
        ApplyViewScale(model, canvas);
        failure = potential ? DrawNeuronMap(model, canvas, colorBar, model.cellPotential)
                            : DrawStressMap(model, canvas, colorBar, model.stressMax,
                                            model.stressMin, model.cellStress);
    }
    if (failure) {
        return failure;
    }
    // Set only on success; after a failed drawing the caller's string is unchanged.
    svg = bytes.toStdString();
    return std::nullopt;
}

std::optional<Message> WriteMapSvg(const ModelState& model, bool hasResults, Integer imageMode,
                                   MapPictureSize size, const std::string& path) {
    if (!hasResults) {
        return NoResultsMessage();
    }
    std::string svg;
    if (auto failure = FormatMapSvg(model, imageMode, size, svg)) {
        return failure;
    }
    return WriteExportFile(path, svg);
}

}  // namespace vost
