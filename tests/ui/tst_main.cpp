// The main window driven as a user drives it: menus, canvas clicks, the FEA command.
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include "MainWindowDriver.h"
#include "fea/Analysis.h"
#include "model/NumberText.h"
#include "ui/FittedLabel.h"
#include "ui/LayoutUnits.h"
#include "ui/frmWidth.h"

using namespace vost;
using vost::testing::CapturedWindowFixture;
using vost::testing::IsTableColor;
using vost::testing::MainWindowDriver;

namespace {
const QColor kCanvasBack(255, 255, 128);
const QColor kWhite(255, 255, 255);
const QColor kDesignFill(0, 255, 0);
const QColor kNonDesignFill(0, 255, 255);

QStringList Entries(const QList<QAction*>& actions) {
    QStringList entries;
    for (QAction* action : actions) {
        entries << action->objectName() + QLatin1Char('=') +
                       (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return entries;
}
}  // namespace

class TestMain : public QObject, public CapturedWindowFixture {
    Q_OBJECT
  private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void startsWithTitleMenusAndStatus();
    void firstLayoutGivesCanvasColourBarAndLabels();
    void typicalUseEndToEnd();
    void statusAndReadoutTextsFitTheirLabels_data();
    void statusAndReadoutTextsFitTheirLabels();
    void dispatchRunsTheToolOfTheMode_data();
    void dispatchRunsTheToolOfTheMode();
    void modesWithoutToolChangeNothing_data();
    void modesWithoutToolChangeNothing();
    void pointerReadoutReplacesValueReadout();
    void refusedPickShowsTheCoreMessage();
    void firstDomainCornerIsMarked();
    void refusedSecondCornerKeepsTheFirst();
    void failedAnalysisKeepsLastResults();
    void analysisOfEmptyDomainDrawsNothing();
    void unheldStructureIsDrawnThenWarned();
    void clearModelEmptiesCanvasAndDisablesResults();
    void copyImagePutsCanvasOnClipboard();
    void moveOriginSurvivesResize();
    void fitShowsTheWholeDomain();
    void minimisedWindowShowsPost();
};

void TestMain::startsWithTitleMenusAndStatus() {
    frmMain& w = *driver->window;
    QCOMPARE(w.windowTitle(),
             QStringLiteral("Vintrel Optimization for Shape and Topology      KORVAL Lab., "
                            "Tavel univ."));
    QCOMPARE(
        Entries(w.menuBar()->actions()),
        QStringList({"mnuFileAction=File", "mnuEditAction=Edit", "mnuGraphicAreaAction=Graphic",
                     "mnuShape=Shape", "mnuAnalysisAction=Parameter", "mnuStressAnalysis=FEA",
                     "mnuOptimization=Optimization", "mnuRunAction=Run"}));
    // Commands beyond these are appended after Exit, the recent files last.
    const QStringList file = Entries(w.findChild<QMenu*>("mnuFile")->actions());
    QCOMPARE(file.mid(file.size() - 2),
             QStringList({"separaterRecent=-", "mnuRecentAction=Recent models"}));
    QCOMPARE(file.mid(0, 6),
             QStringList({"mnuOpen=Open model", "mnuSave=Save model", "mnuImageCopy=Copy image",
                          "mnuHistory=Record history", "separater2=-", "mnuExit=Exit"}));
    QCOMPARE(Entries(w.findChild<QMenu*>("mnuEdit")->actions()),
             QStringList({"mnuUndo=Undo", "mnuRedo=Redo"}));
    QCOMPARE(Entries(w.findChild<QMenu*>("mnuGraphicArea")->actions()),
             QStringList({"mnuWidth=Width and Mesh Density", "mnuMoveOrigin=Move Origin",
                          "separater3=-", "mnuImageIndicator=Graphics", "mnuValueIndicator=Values",
                          "separater5=-", "mnuClear=Clear Model", "mnuFit=Fit"}));
    QCOMPARE(
        Entries(w.findChild<QMenu*>("mnuAnalysis")->actions()),
        QStringList({"mnuMaterial=Design Property", "mnuFreedom=Freedom Conditions",
                     "mnuAppliedLoad=Applied Load", "mnuDrivingParameter=Optimizaion Parameter"}));
    for (QAction* action : w.findChildren<QAction*>()) {
        // Nothing to undo, redo or reopen yet either.
        const bool resultItem = action->objectName() == QLatin1String("mnuOptimization") ||
                                action->objectName() == QLatin1String("mnuHistory") ||
                                action->objectName() == QLatin1String("mnuUndo") ||
                                action->objectName() == QLatin1String("mnuRedo") ||
                                action->objectName() == QLatin1String("mnuRecentAction");
        QVERIFY2(action->isEnabled() != resultItem, qPrintable(action->objectName()));
    }
    QCOMPARE(driver->StatusText(), QStringLiteral("Width = 2000mm  Element Size = 100mm"));
    QVERIFY(!w.tmrOpt()->isActive());
    QCOMPARE(w.tmrOpt()->interval(), 0);
    QCOMPARE(driver->model().mouseMode, Integer{0});
}

void TestMain::statusAndReadoutTextsFitTheirLabels_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    const auto row = [](const char* label, const char* text) {
        QTest::addRow("%s %s", label, text)
            << QString::fromLatin1(label) << QString::fromUtf8(text);
    };
    row("lblUpDate", "x方向荷重成分 = -12345.67N   y方向荷重成分 = -12345.67N");
    row("lblUpDate", "ヤング率 = 210000MPa  板厚 = 1.5mm  ポアソン比 = 0.3");
    row("lblUpDate", "Stress Target = 123.4567MPa   Epsilon = 10   Lambda = 0.05");
    row("lblUpDate", "  Volume = 1.20E+06mm^3     32767step");
    row("lblUpDate", "Width = 2000mm  Element Size = 100mm");
    row("lblMouseXY", "u = -1.234567E-05mm  v = -1.234567E-05mm");
    row("lblMouseXY", "Px = -12345.67N  Py = -12345.67N");
    row("lblMouseXY", "123,456   stress = 1.234567E+07MPa");
    row("lblMouseXY", "x = -12345mm  y = -12345mm");
}

// At the first window size and at larger ones every status text and read-out is wholly
// inside the window and drawn in a font whose line fits its label (descenders and the taller
// Japanese line included); in a wide window at the label's own size.
void TestMain::statusAndReadoutTextsFitTheirLabels() {
    QFETCH(QString, label);
    QFETCH(QString, text);
    frmMain& w = *driver->window;
    auto* box = w.findChild<QLabel*>(label);
    QVERIFY(box != nullptr);
    box->setText(text);
    for (const QSize client : {QSize(539, 392), QSize(700, 450), QSize(1000, 600)}) {
        w.resize(client.width(), client.height() + w.menuBar()->height());
        QTRY_COMPARE(w.centralWidget()->size(), client);
        QVERIFY(w.centralWidget()->rect().contains(box->geometry()));
        const QFont shown = FittedFont(box->font(), text, box->contentsRect().size());
        const QFontMetricsF metrics(shown);
        QVERIFY2(metrics.horizontalAdvance(text) <= box->contentsRect().width(),
                 qPrintable(QString::number(client.width())));
        QVERIFY(metrics.height() <= box->contentsRect().height());
        QVERIFY(shown.pointSizeF() >= kSmallestPointSize + 1);  // still readable
        if (client.width() >= 1000)
            QCOMPARE(shown.pointSizeF(), box->font().pointSizeF());
    }
    const QLabel* other = w.findChild<QLabel*>(label == "lblUpDate" ? "lblMouseXY" : "lblUpDate");
    QVERIFY(!box->geometry().intersects(other->geometry()));
}

void TestMain::firstLayoutGivesCanvasColourBarAndLabels() {
    frmMain& w = *driver->window;
    QCOMPARE(w.centralWidget()->size(), QSize(539, 392));
    QCOMPARE(w.picCanvas()->geometry(), LayoutRect(0, 0, 6624, 5580));
    QCOMPARE(w.picColorBar()->geometry(), LayoutRect(6624, 0, 1461, 5580));
    QCOMPARE(w.picCanvas()->surface().image().size(), w.picCanvas()->size());
    // The labels fill the strip below the canvas; the read-out ends at the window's edge.
    QCOMPARE(w.findChild<QLabel*>("lblUpDate")->geometry(), LayoutRect(0, 5580, 4085, 300));
    QCOMPARE(w.findChild<QLabel*>("lblMouseXY")->geometry(), LayoutRect(4085, 5580, 4000, 300));

    // The default view: x from -1000 to 1000, y from about -842 to 842, origin in the middle.
    const ModelState& m = driver->model();
    QCOMPARE(m.originX, 1000.0F);
    QVERIFY(std::abs(m.areaHeight - 2000.0F * 5580 / 6624) < 0.01F);
    QVERIFY(std::abs(m.originY - m.areaHeight / 2) < 0.5F);
    // Only background, grid and axes: the canvas background between grid lines, the dark red
    // axes through the origin.
    QCOMPARE(driver->CanvasColor(50, 50), kCanvasBack);
    QCOMPARE(w.picCanvas()->surface().image().pixelColor(driver->CanvasPixel(0, 50)),
             QColor(128, 0, 0));
}

void TestMain::typicalUseEndToEnd() {
    driver->BuildCantilever();
    const ModelState& m = driver->model();
    QCOMPARE(m.colCount, Integer{8});
    QCOMPARE(m.rowCount, Integer{4});
    QCOMPARE(m.cellState(1, 1), Integer{1});
    QCOMPARE(m.cellState(4, 8), Integer{1});
    QCOMPARE(m.nodeFix(1, 1), Integer{1});
    QCOMPARE(m.nodeFix(37, 2), Integer{1});
    QCOMPARE(m.nodeLoad(27, 2), -1000.0);  // node of grid row 3, column 9
    QCOMPARE(driver->CanvasColor(450, 250), kDesignFill);
    QVERIFY(capture->messages.empty());

    driver->model().mouseMode = mode::kFixX;  // the FEA command ends every tool
    driver->action("mnuStressAnalysis")->trigger();
    QVERIFY(capture->messages.empty());
    QCOMPARE(m.mouseMode, Integer{0});
    QCOMPARE(m.stepCount, Integer{0});
    QCOMPARE(m.cellPotential(2, 3), 10.0);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QCOMPARE(m.volume, 320000.0);
    QCOMPARE(driver->StatusText(), QStringLiteral("  Volume = 3.20E+05mm^3"));
    QVERIFY(driver->action("mnuOptimization")->isEnabled());
    QVERIFY(driver->action("mnuHistory")->isEnabled());

    // The stress map: cells in colours of the scale, the held end more stressed than the tip,
    // white around the structure.
    QVERIFY(IsTableColor(driver->CanvasColor(50, 350)));
    QVERIFY(IsTableColor(driver->CanvasColor(650, 350)));
    QVERIFY(driver->CanvasColor(50, 350) != driver->CanvasColor(650, 350));
    QCOMPARE(driver->CanvasColor(-300, -300), kWhite);
    QVERIFY(m.cellStress(4, 1) > m.cellStress(4, 7));

    // A value read by a click stays in the read-out until the pointer moves again.
    driver->model().mouseMode = mode::kStressValue;
    driver->Click(50, 350);
    QVERIFY2(driver->ReadoutText().startsWith(QStringLiteral("4,1   stress = ")),
             qPrintable(driver->ReadoutText()));
    QCOMPARE(driver->ReadoutText(),
             QStringLiteral("4,1   stress = ") +
                 QString::fromStdString(FormatSingle(static_cast<Single>(m.cellStress(4, 1)))) +
                 QStringLiteral("MPa"));
}

void TestMain::dispatchRunsTheToolOfTheMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("fixBefore");      // of node 1: x * 10 + y
    QTest::addColumn<int>("expectedState");  // of cell (1, 1), which starts as 2
    QTest::addColumn<int>("expectedFix");
    QTest::addColumn<double>("expectedLoadY");  // of node 1

    // Modes that edit cell (1, 1) are clicked twice on it; the node tools once on node 1.
    // Each node tool starts from supports that it must change.
    QTest::newRow("add design, right button") << 2 << int(Qt::RightButton) << 11 << 1 << 11 << 0.0;
    QTest::newRow("add non-design, middle button")
        << 3 << int(Qt::MiddleButton) << 11 << 2 << 11 << 0.0;
    QTest::newRow("delete domain") << -1 << int(Qt::LeftButton) << 11 << -3 << 11 << 0.0;
    QTest::newRow("remove elements") << -2 << int(Qt::RightButton) << 11 << 0 << 11 << 0.0;
    QTest::newRow("load") << 4 << int(Qt::RightButton) << 11 << 2 << 11 << -250.0;
    QTest::newRow("fix x") << 11 << int(Qt::LeftButton) << 1 << 2 << 10 << 0.0;
    QTest::newRow("fix y") << 12 << int(Qt::RightButton) << 10 << 2 << 1 << 0.0;
    QTest::newRow("fix both") << 13 << int(Qt::MiddleButton) << 0 << 2 << 11 << 0.0;
    QTest::newRow("free both") << 14 << int(Qt::LeftButton) << 11 << 2 << 0 << 0.0;
}

void TestMain::dispatchRunsTheToolOfTheMode() {
    QFETCH(int, mode);
    QFETCH(int, button);
    QFETCH(int, fixBefore);
    QFETCH(int, expectedState);
    QFETCH(int, expectedFix);
    QFETCH(double, expectedLoadY);

    driver->SetupDomain(0, 0, 400, 200);
    ModelState& m = driver->model();
    m.cellState(1, 1) = 2;
    m.nodeFix(1, 1) = static_cast<Integer>(fixBefore / 10);
    m.nodeFix(1, 2) = static_cast<Integer>(fixBefore % 10);
    m.loadY = -250;
    m.mouseMode = static_cast<Integer>(mode);
    m.clickStage = 0;  // as the tool dialogs leave it
    const auto mouseButton = static_cast<Qt::MouseButton>(button);
    const bool cellTool = mode >= -2 && mode <= 3;
    if (cellTool) {
        driver->Click(50, 50, mouseButton);
        driver->Click(50, 50, mouseButton);
    } else {
        driver->Click(0, 0, mouseButton);
    }
    QVERIFY(capture->messages.empty());
    QCOMPARE(int(m.cellState(1, 1)), expectedState);
    QCOMPARE(m.nodeFix(1, 1) * 10 + m.nodeFix(1, 2), expectedFix);
    QCOMPARE(m.nodeLoad(1, 2), expectedLoadY);
    QCOMPARE(int(m.mouseMode), mode);  // a tool stays chosen
}

void TestMain::modesWithoutToolChangeNothing_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("0") << 0;
    QTest::newRow("10") << 10;
    QTest::newRow("unknown negative") << -7;
}

void TestMain::modesWithoutToolChangeNothing() {
    QFETCH(int, mode);
    driver->SetupDomain(0, 0, 400, 200);
    ModelState& m = driver->model();
    m.mouseMode = static_cast<Integer>(mode);
    const QImage before = driver->window->picCanvas()->surface().image();
    const Single originX = m.originX;
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        driver->Click(50, 50, button);
        driver->Click(0, 0, button);
    }
    QVERIFY(capture->messages.empty());
    QCOMPARE(m.cellState(1, 1), Integer{0});
    QCOMPARE(m.nodeFix(1, 1), Integer{0});
    QCOMPARE(m.originX, originX);
    QCOMPARE(int(m.mouseMode), mode);
    QCOMPARE(driver->window->picCanvas()->surface().image(), before);
    // The pointer read-out still follows the pointer.
    driver->MoveTo(300, 100);
    QVERIFY(driver->ReadoutText().startsWith(QStringLiteral("x = ")));
}

void TestMain::pointerReadoutReplacesValueReadout() {
    driver->SetupDomain(0, 0, 400, 200);
    driver->model().mouseMode = mode::kLoadValue;
    driver->Click(100, 100);
    QCOMPARE(driver->ReadoutText(), QStringLiteral("Px = 0N  Py = 0N"));

    driver->MoveTo(-251, 120);
    const QString text = driver->ReadoutText();
    const QRegularExpression form(QStringLiteral("^x = (-?\\d+)mm  y = (-?\\d+)mm$"));
    const QRegularExpressionMatch match = form.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(text));
    // Within a pixel (about 4.5 mm) of the point.
    QVERIFY(std::abs(match.captured(1).toInt() + 251) <= 5);
    QVERIFY(std::abs(match.captured(2).toInt() - 120) <= 5);
}

void TestMain::refusedPickShowsTheCoreMessage() {
    driver->SetupDomain(0, 0, 400, 200);
    ModelState& m = driver->model();
    m.mouseMode = mode::kAddDesign;
    m.clickStage = 0;
    driver->Click(50, 50);
    driver->Click(-350, 50);  // outside: the first cell stays chosen
    QCOMPARE(capture->messages.size(), std::size_t{1});
    QCOMPARE(capture->messages[0], (Message{"警告", "選ばれた要素は設計領域にありません。"}));
    driver->Click(150, 150);
    QCOMPARE(m.cellState(2, 2), Integer{1});
    QCOMPARE(m.cellState(1, 1), Integer{1});

    m.mouseMode = mode::kFixXY;
    driver->Click(650, 50);
    QCOMPARE(capture->messages.size(), std::size_t{2});
    QCOMPARE(capture->messages[1], (Message{"警告", "選ばれた節点は設計領域にありません。"}));
}

void TestMain::firstDomainCornerIsMarked() {
    driver->ConfirmDialog("mnuShape", "optDesignDomain");
    driver->Click(-300, 300);
    // The corner marker is drawn in palette red through the snapped corner; the model is
    // not yet changed beyond the corner.
    QCOMPARE(driver->model().clickStage, Integer{1});
    QVERIFY(driver->ColorNear(-300 + 15, 300, QColor(255, 0, 0)));
    QCOMPARE(driver->model().domainDefined, kFalse);
}

// A second corner on the first one's grid line is refused; the first corner and its marker
// stay, and the next click builds the domain from them.
void TestMain::refusedSecondCornerKeepsTheFirst() {
    driver->ConfirmDialog("mnuShape", "optDesignDomain");
    driver->Click(-300, 300);
    driver->Click(-300, 600);
    QCOMPARE(capture->messages.size(), std::size_t{1});
    QCOMPARE(capture->messages[0].title, std::string("警告"));
    QCOMPARE(driver->model().clickStage, Integer{1});
    QVERIFY(driver->ColorNear(-300 + 15, 300, QColor(255, 0, 0)));
    driver->Click(100, 100);
    const ModelState& m = driver->model();
    QCOMPARE(m.domainDefined, kTrue);
    QCOMPARE(m.domainXMin, -300.0F);
    QCOMPARE(m.domainYMin, 100.0F);
    QCOMPARE(m.domainXMax, 100.0F);
    QCOMPARE(m.domainYMax, 300.0F);
}

void TestMain::failedAnalysisKeepsLastResults() {
    driver->BuildCantilever();
    driver->action("mnuStressAnalysis")->trigger();
    ModelState& m = driver->model();
    const double volume = m.volume;
    const double stress = m.cellStress(2, 2);
    const QImage map = driver->window->picCanvas()->surface().image();

    // The load taken away: the analysis cannot be completed.
    m.nodeLoad(27, 2) = 0;
    m.mouseMode = mode::kFixY;
    driver->action("mnuStressAnalysis")->trigger();
    QCOMPARE(capture->messages.size(), std::size_t{1});
    QCOMPARE(capture->messages[0], (AnalysisOutcome{AnalysisFailure::NoLoad, false, 0}.message()));
    QCOMPARE(capture->messages[0].title, std::string("警告"));
    QCOMPARE(m.mouseMode, Integer{0});
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QCOMPARE(m.volume, volume);
    QCOMPARE(m.cellStress(2, 2), stress);
    QCOMPARE(driver->window->picCanvas()->surface().image(), map);
    QCOMPARE(driver->StatusText(), QStringLiteral("  Volume = 3.20E+05mm^3"));
}

void TestMain::analysisOfEmptyDomainDrawsNothing() {
    driver->SetupDomain(0, 0, 400, 200);
    const QImage before = driver->window->picCanvas()->surface().image();
    const QString status = driver->StatusText();
    driver->action("mnuStressAnalysis")->trigger();
    QCOMPARE(capture->messages.size(), std::size_t{1});
    QCOMPARE(capture->messages[0],
             (AnalysisOutcome{AnalysisFailure::NoEquations, false, 0}.message()));
    QCOMPARE(driver->window->picCanvas()->surface().image(), before);
    QCOMPARE(driver->StatusText(), status);
    QVERIFY(!driver->action("mnuOptimization")->isEnabled());
    QVERIFY(!driver->action("mnuHistory")->isEnabled());
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void TestMain::unheldStructureIsDrawnThenWarned() {
    // Held at one corner node only: free to turn, so the iteration cannot converge.
    driver->SetupDomain(0, 0, 800, 400);
    driver->EditCells("optAddElements", 50, 50, 750, 350);
    driver->ConfirmDialog("mnuFreedom", "optFixXY");
    driver->Click(0, 0);
    driver->ConfirmDialog("mnuAppliedLoad", "optLoadOn", {{"txtLoadY", QStringLiteral("-1000")}});
    driver->Click(800, 200);
    QVERIFY(capture->messages.empty());

    driver->action("mnuStressAnalysis")->trigger();
    QCOMPARE(capture->messages.size(), std::size_t{1});
    QCOMPARE(capture->messages[0].title, std::string("警告"));
    QCOMPARE(capture->messages[0].text, NotConvergedText());
    // The map was drawn and the volume shown before the warning.
    QVERIFY(IsTableColor(driver->CanvasColor(450, 250)));
    QCOMPARE(driver->StatusText(), QStringLiteral("  Volume = 3.20E+05mm^3"));
    QVERIFY(driver->action("mnuOptimization")->isEnabled());
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void TestMain::clearModelEmptiesCanvasAndDisablesResults() {
    driver->BuildCantilever();
    driver->action("mnuStressAnalysis")->trigger();
    ModelState& m = driver->model();
    m.mouseMode = mode::kAddDesign;
    driver->action("mnuClear")->trigger();
    QVERIFY(capture->messages.empty());
    QCOMPARE(m.mouseMode, Integer{0});
    QCOMPARE(m.nodeCount, Integer{0});
    QCOMPARE(m.domainDefined, kTrue);
    QVERIFY(!driver->action("mnuOptimization")->isEnabled());
    QVERIFY(!driver->action("mnuHistory")->isEnabled());
    QCOMPARE(driver->CanvasColor(450, 250), kCanvasBack);

    // The domain is still counted as set up, so the Shape dialog takes a cell tool, and the
    // pick is refused because the domain edges are all 0.
    driver->EditCells("optAddElements", 50, 50, 150, 150);
    QCOMPARE(capture->messages.size(), std::size_t{2});
    QCOMPARE(capture->messages[0].text, std::string("選ばれた要素は設計領域にありません。"));
}

void TestMain::copyImagePutsCanvasOnClipboard() {
    driver->BuildCantilever();
    driver->action("mnuStressAnalysis")->trigger();
    driver->action("mnuImageCopy")->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    const QImage& canvas = driver->window->picCanvas()->surface().image();
    QCOMPARE(copied.size(), canvas.size());
    QCOMPARE(copied.convertToFormat(canvas.format()), canvas);

    // After an edit the model drawing is copied, not the map.
    driver->EditCells("optRemoveElements", 50, 50, 50, 50);
    driver->action("mnuImageCopy")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->image().pixelColor(driver->CanvasPixel(450, 250)),
             kDesignFill);
}

// After the origin was moved away, Fit brings the whole domain back into sight, centred; the
// analysis is kept, as for any change of the view alone.
void TestMain::fitShowsTheWholeDomain() {
    driver->BuildCantilever();  // the domain 0..800 x 0..400
    driver->action("mnuStressAnalysis")->trigger();
    ModelState& m = driver->model();
    driver->action("mnuMoveOrigin")->trigger();
    // The origin to the upper right corner of the canvas: the domain lies outside it.
    const QSize canvas = driver->window->picCanvas()->size();
    const ModelPoint corner = driver->window->picCanvas()->ToModel(QPointF(canvas.width(), 0));
    driver->Click(corner.x - 5, corner.y - 5);
    QVERIFY(m.originX < 400 && m.originY < 200);  // at most a corner of the domain in sight
    driver->action("mnuFit")->trigger();
    const double left = m.originX - m.areaWidth, right = m.originX;
    const double bottom = m.originY - m.areaHeight, top = m.originY;
    QVERIFY(left < 0 && right > 800 && bottom < 0 && top > 400);
    QVERIFY(std::abs((left + right) / 2 - 400) < 1);
    QVERIFY(std::abs((bottom + top) / 2 - 200) < 1);
    QVERIFY(right - left < 800 * 1.2 || top - bottom < 400 * 1.2);  // no wider than needed
    QCOMPARE(driver->window->StatusText(), WidthStatusText(m));
    QVERIFY(driver->window->analysisReuse().holds());
    QVERIFY(driver->action("mnuOptimization")->isEnabled());
}

void TestMain::moveOriginSurvivesResize() {
    ModelState& m = driver->model();
    driver->action("mnuMoveOrigin")->trigger();
    QCOMPARE(m.mouseMode, mode::kMoveOrigin);
    // A click at the origin leaves the view as it is.
    driver->Click(0, 0);
    QVERIFY(std::abs(m.originX - 1000.0F) < 5.0F);

    // A click near the lower-left corner puts the origin there; it stays at that corner of
    // the canvas when the window is resized.
    const QSize canvas = driver->window->picCanvas()->size();
    const ModelPoint corner = driver->window->picCanvas()->ToModel(QPointF(0, canvas.height()));
    driver->Click(corner.x + 5, corner.y + 5);
    QCOMPARE(m.mouseMode, mode::kMoveOrigin);
    const float ratioX = m.originRatioX;
    const float ratioY = m.originRatioY;
    QVERIFY(ratioX > 0.98F);
    QVERIFY(ratioY > 0.98F);
    driver->window->resize(800, 500);
    QTRY_COMPARE(driver->window->centralWidget()->width(), 800);
    QCOMPARE(
        driver->window->picCanvas()->width(),
        UnitsToPixels(
            ComputeLayout(800 * 15, driver->window->centralWidget()->height() * 15).canvasWidth));
    QVERIFY(std::abs(m.originRatioX - ratioX) < 0.01F);
    QVERIFY(std::abs(m.originRatioY - ratioY) < 0.01F);
    const CanvasPoint origin = ModelToCanvas(m, 0, 0, driver->window->picCanvas()->width(),
                                             driver->window->picCanvas()->height());
    QVERIFY(origin.u < 10);
    QVERIFY(origin.v > driver->window->picCanvas()->height() - 10);
}

void TestMain::minimisedWindowShowsPost() {
    frmMain& w = *driver->window;
    w.setWindowState(Qt::WindowMinimized);
    QCOMPARE(w.windowTitle(), QStringLiteral("POST"));
    w.setWindowState(Qt::WindowNoState);
    QVERIFY(w.windowTitle().startsWith(QStringLiteral("Vintrel Optimization")));
}

QTEST_MAIN(TestMain)
#include "tst_main.moc"
