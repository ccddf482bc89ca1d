// The painter surface draws what the QImage surface draws: the same map through both, cell
// by cell, and the clipping that a paint engine without its own clipping relies on.
#include "image/PainterSurface.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "export/PatternModels.h"
#include "image/QImageSurface.h"
#include "view/ContourMaps.h"
#include "view/ViewGeometry.h"

namespace vost {
namespace {

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "painter-surface-test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

TEST(PainterSurface, StressMapCellsHaveTheColoursOfTheImageSurface) {
    App();
    ModelState m = testing::PatternModel({"#####", "#...#", "#.N.#", "##.##"});
    testing::FillPatternResults(m);
    m.stressMax = 8, m.stressMin = 1;
    m.areaWidth = 120;  // the view x -60..60, y -24..72 holds the domain
    m.originRatioY = 0.75F;
    constexpr int kWidth = 300, kHeight = 240, kBar = 60;
    QImageSurface canvas(kWidth, kHeight), bar(kBar, kHeight);
    RefreshView(m, canvas, kWidth * kUnitsPerPixel, kHeight * kUnitsPerPixel);
    ASSERT_FALSE(DrawStressMap(m, canvas, bar, m.stressMax, m.stressMin, m.cellStress));

    QImage painted(kWidth, kHeight, QImage::Format_RGB32);
    {
        QPainter painter(&painted);
        PainterSurface surface(painter, QRectF(0, 0, kWidth, kHeight));
        PainterSurface paintedBar(painter, QRectF(kWidth, 0, kBar, kHeight));
        ApplyViewScale(m, surface);
        ASSERT_FALSE(DrawStressMap(m, surface, paintedBar, m.stressMax, m.stressMin, m.cellStress));
    }
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            const Single x =
                testing::kPatternX0 + (static_cast<Single>(c) - 0.5F) * testing::kPatternCell;
            const Single y =
                testing::kPatternY0 + (static_cast<Single>(r) - 0.5F) * testing::kPatternCell;
            const QPoint at = canvas.transform().map(QPointF(x, y)).toPoint();
            ASSERT_TRUE(painted.rect().contains(at));
            EXPECT_EQ(painted.pixel(at), canvas.image().pixel(at)) << "cell " << r << "," << c;
        }
    }
}

TEST(PainterSurface, DrawsOnlyInsideItsArea) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PainterSurface left(painter, QRectF(0, 0, 20, 20));
        left.SetScale(0, 0, 10, 10);
        left.FilledBox(-5, -5, 100, 100, {255, 0, 0});
        left.Line(-100, 5, 100, 5, {0, 0, 255});
        left.Circle(5, 5, 1e30F, {0, 255, 0});  // skipped, not hung
    }
    // A pen reaches half its width over an edge that it ends on.
    for (int v = 0; v < 20; ++v) {
        for (int u = 0; u < 40; ++u) {
            if (u != 20) {
                EXPECT_EQ(u < 20, image.pixel(u, v) != qRgb(255, 255, 255)) << u << "," << v;
            }
        }
    }
}

}  // namespace
}  // namespace vost
