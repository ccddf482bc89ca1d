/*
 * Turns the traced outline into an SVG document with one path per part, sized in millimetres, and
 * writes it to disk. Loops are first grouped by part, then each group becomes the path data of one
 * element. SVG's y axis points down, so y is negated both in the path data and in the viewBox, and
 * the two must stay in step.
 */
#include "export/SvgOutline.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

#include <vector>

#include "export/ExportChecks.h"
#include "export/ExportFile.h"
#include "export/PlainDecimal.h"

namespace vost {

namespace {

QString Number(double value) {
    return QString::fromStdString(PlainDecimal(value));
}

// "M x,y L x,y ... Z" per loop, y negated.
std::string PathData(const std::vector<const OutlineLoop*>& loops) {
    std::string d;
    for (const OutlineLoop* loop : loops) {
        for (std::size_t k = 0; k < loop->corners.size(); ++k) {
            const OutlinePoint& p = loop->corners[k];
            // Only the very first command has no space before it; each later loop starts with "
            // M". Corners (0,0), (2,0), (2,1) give "M0,0 L2,0 L2,-1 Z". Negating a y of 0 gives
            // -0, which PlainDecimal writes as "0".
            d += d.empty() ? "M" : k == 0 ? " M" : " L";
            d += PlainDecimal(p.x) + "," + PlainDecimal(-p.y);
        }
        d += " Z";
    }
    return d;
}

}  // namespace

std::string FormatSvgOutline(const Outline& outline, const ModelState& m) {
    const double width = m.domainXMax - m.domainXMin;
    const double height = m.domainYMax - m.domainYMin;
    // Holds pointers into outline.loops, so the outline must stay unchanged until the paths are
    // written.
    std::vector<std::vector<const OutlineLoop*>> parts(static_cast<std::size_t>(outline.partCount));
    for (const OutlineLoop& loop : outline.loops) {
        parts.at(static_cast<std::size_t>(loop.part)).push_back(&loop);
    }

    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("width"), Number(width) + QStringLiteral("mm"));
    xml.writeAttribute(QStringLiteral("height"), Number(height) + QStringLiteral("mm"));
    // The top edge is the negated upper bound: a y range of 0 to 50 starts at -50 with height 50.
    // Width and height match the millimetre size above, so one user unit is one millimetre.
    xml.writeAttribute(QStringLiteral("viewBox"), Number(m.domainXMin) + " " +
                                                      Number(-m.domainYMax) + " " + Number(width) +
                                                      " " + Number(height));
    xml.writeTextElement(QStringLiteral("title"), QStringLiteral("Material outline (mm)"));
    for (const auto& loops : parts) {
        // The attributes that follow attach to this element until the next one is started.
        xml.writeEmptyElement(QStringLiteral("path"));
        xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("#000000"));
        // With evenodd, a hole ring in the same path as its outer ring stays unfilled whichever
        // way it runs.
        xml.writeAttribute(QStringLiteral("fill-rule"), QStringLiteral("evenodd"));
        xml.writeAttribute(QStringLiteral("stroke"), QStringLiteral("none"));
        xml.writeAttribute(QStringLiteral("d"), QString::fromStdString(PathData(loops)));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes.toStdString();
}

std::optional<Message> WriteSvgOutline(const ModelState& model, bool hasResults,
                                       const std::string& path) {
    if (auto refusal = CheckExportable(model, hasResults)) {
        return refusal;
    }
    std::string text;
    try {
        text = FormatSvgOutline(TraceOutline(model), model);
    } catch (const IndexError&) {
        return Warning({Phrase{MessageCode::ExportArraysMismatchGrid, {}},
                        Phrase{MessageCode::ReviewModel, {}}});
    }
    return WriteExportFile(path, text);
}

}  // namespace vost
