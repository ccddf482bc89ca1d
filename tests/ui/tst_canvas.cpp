// The canvas of the main window with meshes past 16-bit node numbers: while a cell is under
// three pixels the mesh is drawn one pixel per cell, without cell outlines and grid lines, and
// a zoom that makes the cells larger brings the cell boxes and the grid back. Meshes within
// 32 767 nodes keep the drawing they always had.
#include <QtTest>

#include "MainWindowDriver.h"
#include "fea/ActiveMesh.h"
#include "model/DomainSetup.h"
#include "model/NumberText.h"

using namespace vost;
using vost::testing::CapturedWindowFixture;

namespace {

const QColor kGridColor(0, 128, 128);
const QColor kCanvasBack(255, 255, 128);
const QColor kWhite(255, 255, 255);
const QColor kDesignFill(0, 255, 0);
const QColor kNonDesignFill(0, 255, 255);
constexpr Single kElementSize = 10;

// Cells (row, column) of the blocks the large model leaves out or keeps out of the design.
constexpr int kRemovedFirst = 90, kRemovedLast = 110;
constexpr int kNonDesignFirst = 150, kNonDesignLast = 160;

// A cantilever of cols x rows design cells of 10 mm from (0, 0): the left edge held, 1000 N
// downwards at the middle of the right edge, a square block of removed cells in the middle
// and one of non-design cells above it, as a read model file leaves it in the window; then Fit.
void ShowCantilever(testing::MainWindowDriver& driver, int cols, int rows) {
    ModelState& m = driver.model();
    m.elementSize = kElementSize;
    m.domainXMin = 0;
    m.domainYMin = 0;
    QVERIFY(!GenerateMesh(m, static_cast<Single>(cols) * kElementSize,
                          static_cast<Single>(rows) * kElementSize));
    m.cellState.fill(cell::kDesign);
    for (int r = kRemovedFirst; r <= kRemovedLast; ++r) {
        for (int c = kRemovedFirst; c <= kRemovedLast; ++c) {
            m.cellState(r, c) = cell::kRemoved;
        }
    }
    for (int r = kNonDesignFirst; r <= kNonDesignLast; ++r) {
        for (int c = kNonDesignFirst - 100; c <= kNonDesignLast - 100; ++c) {
            m.cellState(r, c) = cell::kNonDesign;
        }
    }
    for (int j = 1; j <= rows + 1; ++j) {
        const int left = (j - 1) * (cols + 1) + 1;
        m.nodeFix(left, 1) = 1;
        m.nodeFix(left, 2) = 1;
    }
    m.nodeLoad((rows / 2) * (cols + 1) + cols + 1, 2) = -1000;
    ActivateNodes(m);
    driver.window->ModelFileRead();
    driver.action("mnuFit")->trigger();
}

// The centre of cell (row, col) of a mesh from (0, 0); row 1 is the bottom row.
ModelPoint CellCentre(int row, int col) {
    return {(static_cast<Single>(col) - 0.5F) * kElementSize,
            (static_cast<Single>(row) - 0.5F) * kElementSize};
}

int CountPixels(const QImage& image, const QColor& color) {
    int count = 0;
    const QRgb wanted = color.rgb();
    for (int v = 0; v < image.height(); ++v) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(v));
        for (int u = 0; u < image.width(); ++u) {
            count += line[u] == wanted ? 1 : 0;
        }
    }
    return count;
}

double CellPixels(const ModelState& m, const QWidget* canvas) {
    return static_cast<double>(m.elementSize) * canvas->width() / m.areaWidth;
}

}  // namespace

class TestCanvas : public QObject, public CapturedWindowFixture {
    Q_OBJECT
  private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void largeMeshIsDrawnOnePixelPerCell();
    void largeMeshMapShowsEachCellsValue();
    void gridLinesReturnWhenCellsReachThreePixels_data();
    void gridLinesReturnWhenCellsReachThreePixels();
};

// 200 x 200 cells (40 401 nodes) on the first window, fitted: under two pixels a cell. Each
// cell shows its state's colour and nothing of the grid's colour is left, where a box per cell
// would have covered the whole domain with outlines.
void TestCanvas::largeMeshIsDrawnOnePixelPerCell() {
    ShowCantilever(*driver, 200, 200);
    const ModelState& m = driver->model();
    QCOMPARE(m.nodeCount, 201 * 201);
    QVERIFY(CellPixels(m, driver->window->picCanvas()) < 2);
    const QImage& image = driver->window->canvasSurface().image();
    QCOMPARE(CountPixels(image, kGridColor), 0);
    const struct {
        int row, col;
        QColor color;
    } cells[] = {
        {100, 100, kCanvasBack},   {kRemovedFirst, kRemovedLast, kCanvasBack},
        {155, 55, kNonDesignFill}, {kNonDesignFirst, kNonDesignFirst - 100, kNonDesignFill},
        {30, 30, kDesignFill},     {kRemovedFirst - 1, kRemovedFirst, kDesignFill},
        {170, 190, kDesignFill}};
    for (const auto& cell : cells) {
        const ModelPoint centre = CellCentre(cell.row, cell.col);
        QCOMPARE(driver->CanvasColor(centre.x, centre.y), cell.color);
    }
    // The domain's white shows nowhere: every cell covers its part.
    QCOMPARE(CountPixels(image, kWhite), 0);
}

// The stress map of the same model: each cell in the colour of its own stress, the removed
// block white, no grid colour.
void TestCanvas::largeMeshMapShowsEachCellsValue() {
    ShowCantilever(*driver, 200, 200);
    driver->action("mnuStressAnalysis")->trigger();
    QVERIFY(capture->messages.empty());
    const ModelState& m = driver->model();
    QVERIFY(m.dofCount > 32767);
    const QImage& image = driver->window->canvasSurface().image();
    QCOMPARE(CountPixels(image, kGridColor), 0);
    const auto levels = LevelValues(m.stressMax, m.stressMin);
    const struct {
        int row, col;
    } cells[] = {{100, 20}, {100, 89}, {111, 100}, {60, 150}, {5, 5}, {195, 100}, {150, 50}};
    for (const auto& cell : cells) {
        const auto& rgb = kColorTable.at(
            static_cast<std::size_t>(ColorIndex(levels, m.cellStress(cell.row, cell.col))));
        const ModelPoint centre = CellCentre(cell.row, cell.col);
        QCOMPARE(driver->CanvasColor(centre.x, centre.y), QColor(rgb[0], rgb[1], rgb[2]));
    }
    const ModelPoint hole = CellCentre(100, 100);
    QCOMPARE(driver->CanvasColor(hole.x, hole.y), kWhite);
    // The cells next to the hole on both sides: the picture is not shifted by a cell.
    for (const int col : {kRemovedFirst - 1, kRemovedLast + 1}) {
        const ModelPoint centre = CellCentre(100, col);
        QVERIFY(testing::IsTableColor(driver->CanvasColor(centre.x, centre.y)));
    }
}

void TestCanvas::gridLinesReturnWhenCellsReachThreePixels_data() {
    QTest::addColumn<int>("cells");      // columns and rows
    QTest::addColumn<QString>("width");  // of the view in mm, empty: as Fit leaves it
    QTest::addColumn<bool>("grid");
    QTest::newRow("past 32 767 nodes, fitted") << 200 << QString() << false;
    QTest::newRow("past 32 767 nodes, 2.8 px a cell") << 200 << QStringLiteral("1600") << false;
    QTest::newRow("past 32 767 nodes, 3.2 px a cell") << 200 << QStringLiteral("1400") << true;
    QTest::newRow("past 32 767 nodes, 4.4 px a cell") << 200 << QStringLiteral("1000") << true;
    QTest::newRow("32 761 nodes, fitted, as ever") << 180 << QString() << true;
}

// With the grid the canvas shows cell outlines and grid lines in the grid's colour again, a
// line on the cell edge in the middle of the view.
void TestCanvas::gridLinesReturnWhenCellsReachThreePixels() {
    QFETCH(int, cells);
    QFETCH(QString, width);
    QFETCH(bool, grid);
    ShowCantilever(*driver, cells, cells);
    if (!width.isEmpty()) {
        driver->ConfirmDialog("mnuWidth", nullptr, {{"txtWidth", width}});
    }
    const ModelState& m = driver->model();
    if (cells > 180) {
        QCOMPARE(CellPixels(m, driver->window->picCanvas()) >= 3, grid);
    }
    const QImage& image = driver->window->canvasSurface().image();
    QCOMPARE(CountPixels(image, kGridColor) > 0, grid);
    // The cell edge nearest the middle of the view.
    const auto edge = [&](double origin, double span) {
        return static_cast<Single>(RoundHalfEven((origin - span / 2) / kElementSize)) *
               kElementSize;
    };
    const Single x = edge(m.originX, m.areaWidth);
    const Single y = edge(m.originY, m.areaHeight);
    QVERIFY(x > 0 && y > 0 && x < static_cast<Single>(cells) * kElementSize);
    QCOMPARE(driver->ColorNear(x, y + kElementSize / 2, kGridColor), grid);
}

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
