#include "BatchOutputs.h"

#include <fstream>

#include "BatchOptions.h"
#include "model/ModelFile.h"
#include "model/NumberText.h"
#include "view/MapImage.h"
#include "view/ModelDrawing.h"
#include "view/QImageSurface.h"
#include "view/ViewGeometry.h"

namespace vost::batch {

namespace {

int Pixels(int units) {
    return static_cast<int>(RoundHalfEven(units / kUnitsPerPixel));
}

}  // namespace

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    return static_cast<bool>(out);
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

std::optional<std::string> WriteImages(ModelState& m, const Options& o) {
    return WriteMapImage(m, o.potentialMap ? MapKind::Potential : MapKind::Stress, o.image,
                         o.colorbar);
}

// The model file the window would save after reading the model, laying its view out at the
// first size and running the same steps: the layout gives the origin ratios that the file
// stores (on a copy, so that the image written later is drawn from the ratios as read).
std::optional<Message> SaveAsTheWindowDoes(const ModelState& m, const std::string& path) {
    ModelState shown = m;
    const WindowLayout layout = ComputeLayout(kFirstClientWidth, kFirstClientHeight);
    QImageSurface canvas(Pixels(layout.canvasWidth), Pixels(layout.canvasHeight));
    RefreshView(shown, canvas, layout.canvasWidth, layout.canvasHeight);
    return WriteModelFile(shown, path);
}

}  // namespace vost::batch
