#include "BatchOutputs.h"

#include <QCoreApplication>

#include <memory>
#include <utility>

#include "BatchOptions.h"
#include "BatchPlot.h"
#include "export/DxfFile.h"
#include "export/SvgOutline.h"
#include "export/VtuFile.h"
#include "image/MapImage.h"
#include "image/PrivateRuntimeFolder.h"
#include "image/QImageSurface.h"
#include "model/FileReplacement.h"
#include "model/ModelFile.h"
#include "model/NumberText.h"
#include "view/ViewGeometry.h"

namespace vost::batch {

namespace {

int Pixels(int units) {
    return static_cast<int>(RoundHalfEven(units / kUnitsPerPixel));
}

// The model file the window would save after reading the model, laying its view out at the
// first size and running the same steps: the layout gives the origin ratios that the file
// stores (on a copy, so that the image written later is drawn from the ratios as read).
std::optional<Phrase> SaveAsTheWindowDoes(const ModelState& m, const std::string& path,
                                          Language language) {
    ModelState shown = m;
    const WindowLayout layout = ComputeLayout(kFirstClientWidth, kFirstClientHeight);
    QImageSurface canvas(Pixels(layout.canvasWidth), Pixels(layout.canvasHeight));
    RefreshView(shown, canvas, layout.canvasWidth, layout.canvasHeight);
    std::string text;
    if (auto failure = FormatModelFile(shown, text)) {
        // The last line is the reason; the lines before it speak to the window's user.
        const std::string reason =
            failure->lines.empty() ? failure->text : Render(failure->lines.back(), language);
        return Phrase{MessageCode::FileWriteReason, {path, reason}};
    }
    return WriteOutputFile(path, text);
}

using ExportWriter = std::optional<Message> (*)(const ModelState&, bool, const std::string&);

std::optional<Message> WriteTextVtu(const ModelState& m, bool results, const std::string& path) {
    return WriteVtu(m, results, path, VtuOptions{VtuEncoding::kAscii, std::nullopt});
}

std::optional<std::string> WriteExports(const ModelState& m, const Options& o, Language language) {
    const ExportWriter vtu = o.vtuAscii ? &WriteTextVtu : static_cast<ExportWriter>(&WriteVtu);
    const std::pair<const std::string*, ExportWriter> exports[] = {
        {&o.vtu, vtu}, {&o.dxf, &WriteDxf}, {&o.svg, &WriteSvgOutline}};
    for (const auto& [path, write] : exports) {
        if (path->empty()) {
            continue;
        }
        if (auto failure = write(m, true, *path)) {
            return Render(Phrase{MessageCode::OutputCannotWrite, {*path}}, language) + "\n" +
                   failure->Text(language);
        }
    }
    return std::nullopt;
}

// QtGui needs an application object for its fonts, the chart one of Qt Widgets; made on
// the offscreen platform unless one is chosen, with a runtime folder of its own when the
// session has none. The folder outlives the application.
std::optional<std::string> WritePictures(ModelState& m, const Options& o,
                                         const ConvergenceHistory& chart, Language language) {
    const bool pictures = !o.image.empty() || !o.plot.empty();
    std::optional<PrivateRuntimeFolder> runtime;
    if (pictures) {
        runtime.emplace();
    }
    const auto app = GuiApplication(pictures, !o.plot.empty());
    if (!o.image.empty()) {
        if (auto failure = WriteMapImage(m, o.potentialMap ? MapKind::Potential : MapKind::Stress,
                                         o.image, o.colorbar)) {
            return failure->Text(language);
        }
    }
    if (!o.plot.empty()) {
        if (auto failure = WritePlot(chart, o.plot)) {
            return Render(*failure, language);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Phrase> WriteOutputFile(const std::string& path, const std::string& text) {
    const ReplaceResult result = ReplaceFileContents(path, text);
    if (result.failure) {
        return ReplaceFailureLine(path, result);
    }
    return std::nullopt;
}

std::string NodesCsv(const ModelState& m) {
    std::string s = "node,x,y,u,v\n";
    for (int n = 1; n <= m.nodeCount; ++n) {
        s += std::to_string(n) + "," + ShortestText(m.nodeXY(n, 1)) + "," +
             ShortestText(m.nodeXY(n, 2)) + "," + ShortestText(m.nodeDisp(n, 1)) + "," +
             ShortestText(m.nodeDisp(n, 2)) + "\n";
    }
    return s;
}

std::string CellsCsv(const ModelState& m) {
    std::string s = "row,col,state,stress,potential\n";
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            s += std::to_string(r) + "," + std::to_string(c) + "," +
                 std::to_string(m.cellState(r, c)) + "," + ShortestText(m.cellStress(r, c)) + "," +
                 ShortestText(m.cellPotential(r, c)) + "\n";
        }
    }
    return s;
}

std::optional<std::string> WriteResults(ModelState& m, const Options& o,
                                        const ConvergenceHistory& chart, Language language) {
    const std::pair<const std::string*, std::string (*)(const ModelState&)> tables[] = {
        {&o.nodes, &NodesCsv}, {&o.cells, &CellsCsv}};
    for (const auto& [path, format] : tables) {
        if (!path->empty()) {
            if (auto failure = WriteOutputFile(*path, format(m))) {
                return Render(*failure, language);
            }
        }
    }
    if (!o.save.empty()) {
        if (auto failure = SaveAsTheWindowDoes(m, o.save, language)) {
            return Render(*failure, language);
        }
    }
    if (auto failure = WriteExports(m, o, language)) {
        return failure;
    }
    return WritePictures(m, o, chart, language);
}

}  // namespace vost::batch
