// Analyses the pattern models (the left edge held, so parts that do not reach it are loose)
// and writes every export of them into one folder for the reader tests: for each
// pattern NAME.vtu, NAME.dxf, NAME.svg (outline), NAME.map.svg, and NAME.model with
// NAME.cells.csv (row,col,state,stress,potential), what the readers compare with.
#include <QGuiApplication>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "export/DxfFile.h"
#include "export/PatternModels.h"
#include "export/SvgOutline.h"
#include "export/VtuFile.h"
#include "fea/ActiveMesh.h"
#include "image/MapSvg.h"
#include "image/QImageSurface.h"
#include "model/ModelFile.h"
#include "model/NumberText.h"
#include "optimize/OptimizationStep.h"
#include "view/ViewGeometry.h"

using namespace vost;

namespace {

bool WriteCells(const ModelState& m, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "row,col,state,stress,potential\n";
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            out << r << "," << c << "," << m.cellState(r, c) << ","
                << ShortestText(m.cellStress(r, c)) << "," << ShortestText(m.cellPotential(r, c))
                << "\n";
        }
    }
    return static_cast<bool>(out);
}

bool Report(const std::optional<Message>& failure, const std::string& path) {
    if (failure) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), failure->text.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);  // fonts for the map's colour bar
    const std::filesystem::path dir(argv[1]);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    bool ok = true;
    for (const auto& pattern : testing::ExportPatterns()) {
        ModelState m = testing::PatternModel(pattern.picture);
        testing::HoldAndLoad(m);
        ActivateNodes(m);
        if (!RunAnalysisCommand(m).completed()) {
            std::fprintf(stderr, "%s: the analysis failed\n", pattern.name);
            ok = false;
            continue;
        }
        const std::string base = (dir / pattern.name).string();
        ok = Report(WriteVtu(m, true, base + ".vtu"), base + ".vtu") && ok;
        ok = Report(WriteDxf(m, true, base + ".dxf"), base + ".dxf") && ok;
        ok = Report(WriteSvgOutline(m, true, base + ".svg"), base + ".svg") && ok;
        // The map in a view of the first window layout that shows the whole domain.
        m.areaWidth = 250;
        const WindowLayout layout = ComputeLayout(kFirstClientWidth, kFirstClientHeight);
        QImageSurface sizing(1, 1);
        RefreshView(m, sizing, layout.canvasWidth, layout.canvasHeight);
        const auto pixels = [](int units) { return static_cast<int>(units / kUnitsPerPixel); };
        const MapPictureSize size{pixels(layout.canvasWidth), pixels(layout.canvasHeight),
                                  pixels(layout.colorBarWidth)};
        ok = Report(WriteMapSvg(m, true, 1, size, base + ".map.svg"), base + ".map.svg") && ok;
        ok = WriteCells(m, base + ".cells.csv") && ok;
        ok = Report(WriteModelFile(m, base + ".model"), base + ".model") && ok;
    }
    return ok ? 0 : 1;
}
