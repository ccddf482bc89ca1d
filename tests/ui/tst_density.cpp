// The window on a screen of twice the density (QT_SCALE_FACTOR=2): the canvas and the colour
// bar are drawn at the screen's pixels, the layout in layout units and the clicks stay those
// of the ordinary screen, and a one-pixel line of the drawing is one layout pixel wide.
#include <QApplication>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include "MainWindowDriver.h"
#include "ui/ExportPathDialog.h"
#include "ui/LayoutUnits.h"
#include "view/DrawingSurface.h"

using namespace vost;
using vost::testing::CapturedWindowFixture;

namespace {

constexpr int kRatio = 2;

QColor ToQColor(Rgb c) {
    return QColor(c.red, c.green, c.blue);
}

// Widths of the runs of `color` along the row of the image.
QList<int> RunsInRow(const QImage& image, int row, const QColor& color) {
    QList<int> runs;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, row) == color) {
            ++run;
        } else if (run > 0) {
            runs << run;
            run = 0;
        }
    }
    if (run > 0)
        runs << run;
    return runs;
}

}  // namespace

class TestDensity : public QObject, public CapturedWindowFixture {
    Q_OBJECT
  private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void layoutStaysInLayoutUnits() {
        frmMain& w = *driver->window;
        QCOMPARE(w.devicePixelRatioF(), double(kRatio));
        QCOMPARE(w.picCanvas()->geometry(), LayoutRect(0, 0, 6624, 5580));
        QCOMPARE(w.picColorBar()->geometry(), LayoutRect(6624, 0, 1461, 5580));
        QCOMPARE(w.canvasSurface().image().size(), w.picCanvas()->size() * kRatio);
        QCOMPARE(w.colorBarSurface().image().size(), w.picColorBar()->size() * kRatio);
    }

    // The vertical axis is one layout pixel wide: two of the screen's pixels, not one pixel
    // blown up by the screen (which the image's size already rules out).
    void linesKeepTheirWidthInLayoutPixels() {
        const QImage& image = driver->window->canvasSurface().image();
        const QList<int> runs = RunsInRow(image, image.height() / 4, ToQColor(PaletteColor(4)));
        QCOMPARE(runs, QList<int>({kRatio}));
    }

    // Clicks land where they land on an ordinary screen, and the cells are filled where the
    // model puts them.
    void clicksAndCellsMapAsOnAnOrdinaryScreen() {
        driver->SetupDomain(0, 0, 800, 400);
        driver->EditCells("optAddElements", 50, 50, 750, 350);
        QCOMPARE(driver->model().rowCount, Integer{4});
        QCOMPARE(driver->model().colCount, Integer{8});
        const QImage& image = driver->window->canvasSurface().image();
        const QPoint centre = driver->CanvasPixel(450, 250);  // layout pixels
        QCOMPARE(image.pixelColor(centre * kRatio), QColor(0, 255, 0));
        const QPoint outside = driver->CanvasPixel(950, 250);
        QCOMPARE(image.pixelColor(outside * kRatio), QColor(255, 255, 128));
    }

    // The map as SVG has the picture boxes' layout sizes, as on an ordinary screen.
    void exportedMapHasTheLayoutSizes() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("map.svg"));
        const ExportPathHook previous =
            SetExportPathHook([&](QWidget*, const ExportFileType&) { return path; });
        driver->BuildCantilever();
        driver->action("mnuStressAnalysis")->trigger();
        driver->action("mnuExportMapSvg")->trigger();
        SetExportPathHook(previous);
        QSvgRenderer svg(path);
        QVERIFY(svg.isValid());
        frmMain& w = *driver->window;
        QCOMPARE(svg.viewBox().size(),
                 QSize(w.picCanvas()->width() + w.picColorBar()->width(), w.picCanvas()->height()));
    }

    // The scale's labels are drawn at the screen's size: the text covers about four times the
    // pixels of the ordinary screen's text.
    void colourBarTextIsDrawnAtTheScreensSize() {
        driver->BuildCantilever();
        driver->action("mnuStressAnalysis")->trigger();
        const QImage& bar = driver->window->colorBarSurface().image();
        int ink = 0;
        const QColor label = ToQColor(PaletteColor(1));
        for (int y = 0; y < bar.height(); ++y)
            for (int x = 0; x < bar.width(); ++x)
                ink += bar.pixelColor(x, y) == label ? 1 : 0;
        ModelState copy = driver->model();
        QImageSurface plain(bar.width() / kRatio, bar.height() / kRatio);
        QImageSurface canvas(10, 10);
        DrawStressMap(copy, canvas, plain, copy.stressMax, copy.stressMin, copy.cellStress);
        int plainInk = 0;
        for (int y = 0; y < plain.image().height(); ++y)
            for (int x = 0; x < plain.image().width(); ++x)
                plainInk += plain.image().pixelColor(x, y) == label ? 1 : 0;
        QVERIFY2(ink > 3 * plainInk, qPrintable(QStringLiteral("%1 %2").arg(ink).arg(plainInk)));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", QByteArray::number(kRatio));
    QApplication app(argc, argv);
    QApplication::setFont(LayoutFont());
    TestDensity test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_density.moc"
