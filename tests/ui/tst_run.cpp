// Watching and steering a run in the window: the stopping rules and their status texts, the
// exact fixed point, the reuse of unchanged analyses (bit for bit, and dropped by every
// change), and the convergence chart window.
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <string>

#include "UnreliableModels.h"
#include "chart/ConvergenceChart.h"
#include "image/QImageSurface.h"
#include "model/SameBits.h"
#include "optimize/HistoryFile.h"
#include "optimize/OptimizationStep.h"
#include "ui/MainWindowDriver.h"
#include "ui/frmConvergence.h"
#include "ui/frmMain.h"

using namespace vost;
using vost::testing::Child;
using vost::testing::MainWindowDriver;
using vost::testing::MessageCapture;
using vost::testing::ReferenceMap;
using vost::testing::RunEnds;
using vost::testing::StepsReach;

namespace {

// Both macros have to expand to string literals, because QStringLiteral builds its data at compile
// time. The tests append names such as "/cantilever.model", so the paths are used without a
// trailing slash.
const QString kExamples = QStringLiteral(VOST_EXAMPLES);
const QString kData = QStringLiteral(VOST_TEST_DATA);

// A window with the model file read and analysed.
std::unique_ptr<MainWindowDriver> Analysed(const QString& path) {
    // A file that cannot be read only prints a warning here: QVERIFY returns without a value on
    // failure, so it does not compile in a function that returns a driver. The analysis is
    // triggered either way, and it is up to the calling test's checks to fail.
    auto driver = std::make_unique<MainWindowDriver>();
    if (!driver->window->OpenModelFile(path))
        qWarning("cannot read %s", qPrintable(path));
    driver->action("mnuStressAnalysis")->trigger();
    return driver;
}

// An automatic run to its end by a rule (at most `seconds`).
bool RunToItsEnd(MainWindowDriver& driver, int seconds = 60) {
    // Starting does not wait for the end; RunEnds does, with its limit in milliseconds, so the
    // default 60 becomes 60000. Callers set the stopping rules first and wrap the result in
    // QVERIFY, so a run that outlasts the limit fails the test.
    driver.window->StartAutomatic();
    return RunEnds(driver.model(), seconds * 1000);
}

// Opens the chart through its menu and looks it up among the window's children, skipping hidden
// ones. The result is null when none is visible. The chart belongs to the window, so callers must
// not delete it or use it after the driver is gone.
frmConvergence* OpenChart(MainWindowDriver& driver) {
    driver.action("mnuConvergenceChart")->trigger();
    for (auto* chart : driver.window->findChildren<frmConvergence*>()) {
        if (chart->isVisible())
            return chart;
    }
    return nullptr;
}

}  // namespace

// Qt Test calls the private slots in the order declared here and runs a test once for each row of
// its _data slot. Each test builds its own driver, so no model, rule or message passes from one
// test to the next. Most tests follow one path: load and analyse a model, step it singly or by an
// automatic run, then compare what the window, its model or the chart reports.
class TestRun : public QObject {
    Q_OBJECT
  private slots:
    void runMenuFollowsOptimization();
    void stoppingRulesDialogTakesOkAndKeepsOnCancel();
    void runStopsByItsRuleAndSaysWhich_data();
    void runStopsByItsRuleAndSaysWhich();
    void singleStepsReportTheFixedPoint();
    void reuseChangesNothingTheWindowShows();
    void everyChangeDropsTheKeptAnalysis_data();
    void everyChangeDropsTheKeptAnalysis();
    void viewChangesKeepTheKeptAnalysis();
    void runStepLeavesItsOwnPicture_data();
    void runStepLeavesItsOwnPicture();
    void chartGrowsDuringARunAndMarksUnreliableSteps();
    void chartShowsAHistoryFileAndSavesPngAndSvg();
    void chartThinsALongHistoryAndKeepsItsExtremes();
    void closingTheMainWindowClosesTheChart();
};

void TestRun::runMenuFollowsOptimization() {
    MainWindowDriver driver;
    // Positions are counted from the end of the bar, so menus added further left do not disturb
    // the test.
    const QList<QAction*> bar = driver.window->menuBar()->actions();
    QCOMPARE(bar.at(bar.size() - 2)->objectName(), QStringLiteral("mnuOptimization"));
    QCOMPARE(bar.last()->objectName(), QStringLiteral("mnuRunAction"));
    const QList<QAction*> items = driver.window->findChild<QMenu*>("mnuRun")->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->objectName(), QStringLiteral("mnuStoppingRules"));
    QCOMPARE(items[1]->objectName(), QStringLiteral("mnuConvergenceChart"));
}

void TestRun::stoppingRulesDialogTakesOkAndKeepsOnCancel() {
    MainWindowDriver driver;
    // A failed check inside this lambda leaves only the lambda, before cmdOK is clicked. The
    // failure is still recorded for the test.
    QVERIFY(driver.WithDialog("mnuStoppingRules", [](QDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Stopping Rules"));
        // No budget is set at first, so its number field is disabled until the check box is
        // ticked.
        QVERIFY(!Child<QSpinBox>(dialog, "txtStepBudget")->isEnabled());
        Child<QCheckBox>(dialog, "chkStepBudget")->setChecked(true);
        Child<QSpinBox>(dialog, "txtStepBudget")->setValue(7);
        Child<QCheckBox>(dialog, "chkStable")->setChecked(true);
        Child<QSpinBox>(dialog, "txtStable")->setValue(9);
        Child<QPushButton>(dialog, "cmdOK")->click();
    }));
    // The order is step budget, then stable steps: 7 from txtStepBudget and 9 from txtStable.
    QCOMPARE(driver.window->stoppingRules(), (StoppingRules{7, 9}));
    QVERIFY(driver.WithDialog("mnuStoppingRules", [](QDialog* dialog) {
        // The dialog has to open with the accepted 7. The box is then cleared so that Cancel has a
        // change to throw away.
        QCOMPARE(Child<QSpinBox>(dialog, "txtStepBudget")->value(), 7);
        Child<QCheckBox>(dialog, "chkStepBudget")->setChecked(false);
        Child<QPushButton>(dialog, "cmdCancel")->click();
    }));
    QCOMPARE(driver.window->stoppingRules(), (StoppingRules{7, 9}));
}

void TestRun::runStopsByItsRuleAndSaysWhich_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("budget");  // 0: none
    QTest::addColumn<int>("stable");  // 0: none
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("ending");
    // Steps are numbered from 0, so a budget of 12 ends with step 11 in the status text. The
    // wording after it says that the run stopped at the limit of 12.
    QTest::newRow("budget") << kExamples + "/cantilever.model" << 12 << 0 << 12
                            << QStringLiteral("     11step  上限12で停止");
    // Lambda 1: the second step finds everything as it was.
    QTest::newRow("stable at a fixed point")
        << kData + "/fixed-point.model" << 0 << 3 << 3
        << QStringLiteral("     2step  不動点(1～)  3回不変で停止");
    // A cycle switches cells every few steps: the budget ends it, and no fixed point is seen.
    QTest::newRow("cycle") << kExamples + "/cantilever.model" << 60 << 6 << 60
                           << QStringLiteral("     59step  上限60で停止");
}

void TestRun::runStopsByItsRuleAndSaysWhich() {
    QFETCH(QString, model);
    QFETCH(int, budget);
    QFETCH(int, stable);
    QFETCH(int, steps);
    QFETCH(QString, ending);
    // Declared before the driver so that it also catches messages raised while the model is read
    // and analysed. The check at the end wants none from the whole run.
    MessageCapture messages;
    auto driver = Analysed(model);
    // A 0 in the row leaves the field as constructed, so it stands for no rule and is not passed
    // on as a limit of zero.
    StoppingRules rules;
    if (budget > 0)
        rules.stepBudget = budget;
    if (stable > 0)
        rules.stableSteps = stable;
    driver->window->SetStoppingRules(rules);
    QVERIFY(RunToItsEnd(*driver));
    QCOMPARE(int(driver->model().stepCount), steps);
    // The ending includes the step number and the spaces after it. In the cycle row, a fixed-point
    // text between number and limit would therefore fail the comparison.
    QVERIFY2(driver->window->StatusText().endsWith(ending),
             qPrintable(driver->window->StatusText()));
    QCOMPARE(driver->window->TimerInterval(), 0);
    QVERIFY(messages.messages.empty());
}

void TestRun::singleStepsReportTheFixedPoint() {
    auto driver = Analysed(kData + "/fixed-point.model");
    driver->window->Optimization();
    // The first step has no earlier step to match, so nothing may be reported yet.
    QVERIFY(!driver->window->StatusText().contains(QStringLiteral("不動点")));
    driver->window->Optimization();
    driver->window->Optimization();
    // The step number moves on to 2 while the start of the fixed point stays at 1.
    QVERIFY2(driver->window->StatusText().endsWith(QStringLiteral("2step  不動点(1～)")),
             qPrintable(driver->window->StatusText()));
    // Without a run, no rule ends anything.
    QVERIFY(!driver->window->StatusText().contains(QStringLiteral("停止")));
}

// Two windows run the same steps, one solving every step: every number, text, picture and
// history line is the same.
void TestRun::reuseChangesNothingTheWindowShows() {
    QTemporaryDir dir;
    auto reusing = Analysed(kExamples + "/plate-with-hole.model");
    auto solving = Analysed(kExamples + "/plate-with-hole.model");
    // Analysed has already run one analysis with reuse on. Both windows are analysed again after
    // the switch, so they go through the same sequence and differ only in reuse.
    solving->window->analysisReuse().SetEnabled(false);
    solving->action("mnuStressAnalysis")->trigger();
    reusing->action("mnuStressAnalysis")->trigger();
    // Without these two checks the comparison could pass with both windows solving, and would
    // prove nothing about reuse.
    QVERIFY(reusing->window->analysisReuse().holds());
    QVERIFY(!solving->window->analysisReuse().holds());
    const QString reusedHistory = dir.filePath("reused.txt");
    const QString solvedHistory = dir.filePath("solved.txt");
    QVERIFY(!StartRecordingFile(reusing->model(), reusing->window->history(),
                                reusedHistory.toStdString()));
    QVERIFY(!StartRecordingFile(solving->model(), solving->window->history(),
                                solvedHistory.toStdString()));
    for (int k = 0; k < 40; ++k) {
        // Steps 0 to 19 compare the pictures in the mode the model came with, steps 20 to 39 in
        // mode 2. Both windows must switch at the same step, or the images differ for that reason
        // alone.
        if (k == 20) {
            reusing->model().imageMode = 2;  // the potential map too
            solving->model().imageMode = 2;
        }
        reusing->window->Optimization();
        solving->window->Optimization();
        QCOMPARE(reusing->window->StatusText(), solving->window->StatusText());
        const ModelState& a = reusing->model();
        const ModelState& b = solving->model();
        // Bits are compared rather than values, since == on floating-point numbers takes 0.0 and
        // -0.0 as equal and would hide such a difference.
        QVERIFY(SameBits(a.cellState, b.cellState) && SameBits(a.cellPotential, b.cellPotential));
        QVERIFY(SameBits(a.cellStress, b.cellStress) && SameBits(a.nodeDisp, b.nodeDisp));
        QVERIFY(SameBits(a.cellUnheld, b.cellUnheld) && SameBits(a.volume, b.volume));
        QVERIFY(SameBits(a.stressMax, b.stressMax) && SameBits(a.stressMin, b.stressMin));
        QVERIFY(SameBits(a.stressAvg, b.stressAvg));
        QCOMPARE(reusing->window->canvasSurface().image(),
                 solving->window->canvasSurface().image());
        QCOMPARE(reusing->window->colorBarSurface().image(),
                 solving->window->colorBarSurface().image());
    }
    // Recording ends in both windows before the files are read, so that complete files are
    // compared.
    StopRecording(reusing->model(), reusing->window->history());
    StopRecording(solving->model(), solving->window->history());
    QFile a(reusedHistory), b(solvedHistory);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), b.readAll());
}

// Each number selects a case of the switch in the test. The switch has no default: a row without
// its case would change nothing, and the test would fail because the analysis is still held.
void TestRun::everyChangeDropsTheKeptAnalysis_data() {
    QTest::addColumn<int>("change");
    QTest::newRow("support clicked") << 0;
    QTest::newRow("optimisation parameters") << 1;
    QTest::newRow("design property") << 2;
    QTest::newRow("clear model") << 3;
    QTest::newRow("file read") << 4;
    QTest::newRow("undo") << 5;
}

void TestRun::everyChangeDropsTheKeptAnalysis() {
    QFETCH(int, change);
    MessageCapture messages;
    auto driver = Analysed(kExamples + "/cantilever.model");
    driver->window->Optimization();
    // The analysis must be held before the change, or finding it gone afterwards would say
    // nothing.
    QVERIFY(driver->window->analysisReuse().holds());
    // This is a copy, as plain auto drops a reference, so it keeps the old supports while the
    // click changes the model.
    const auto fixedBefore = driver->model().nodeFix;
    switch (change) {
        case 0:
            // A support clicked onto the free lower-right corner.
            QVERIFY(driver->ConfirmDialog("mnuFreedom", "optFixXY"));
            driver->Click(240, 0);
            // Makes sure the click really hit a node; a miss would leave the supports as they
            // were.
            QVERIFY(driver->model().nodeFix != fixedBefore);
            break;
        case 1:
            // No option is picked in this dialog or in the next one: confirming it is expected to
            // drop the analysis by itself.
            QVERIFY(driver->ConfirmDialog("mnuDrivingParameter"));
            break;
        case 2:
            QVERIFY(driver->ConfirmDialog("mnuMaterial"));
            break;
        case 3:
            driver->action("mnuClear")->trigger();
            break;
        case 4:
            // Reading the very same file again counts as a change too.
            QVERIFY(driver->window->OpenModelFile(kExamples + "/cantilever.model"));
            break;
        case 5:
            driver->action("mnuUndo")->trigger();
            break;
    }
    QVERIFY(!driver->window->analysisReuse().holds());
    // The count of unchanged steps starts again as well, so steps from before the change cannot
    // help to meet the stable rule.
    QCOMPARE(driver->window->runWatch().unchangedSteps(), 0);
}

void TestRun::viewChangesKeepTheKeptAnalysis() {
    MessageCapture messages;
    auto driver = Analysed(kExamples + "/cantilever.model");
    driver->window->Optimization();
    QVERIFY(driver->window->analysisReuse().holds());
    // Compared with its own earlier value, because a view change must neither reset the count nor
    // advance it.
    const int unchanged = driver->window->runWatch().unchangedSteps();
    driver->action("mnuMoveOrigin")->trigger();
    driver->Click(100, 50);
    driver->window->resize(driver->window->size() + QSize(40, 30));
    QVERIFY(driver->window->analysisReuse().holds());
    QCOMPARE(driver->window->runWatch().unchangedSteps(), unchanged);
}

void TestRun::runStepLeavesItsOwnPicture_data() {
    QTest::addColumn<int>("imageMode");
    QTest::newRow("stress map") << 1;
    QTest::newRow("potential map") << 2;
}

// During a run the maps are drawn only when the screen is refreshed; whoever reads the
// picture in between (Copy image, exports, undo) gets the map of the last step all the same.
void TestRun::runStepLeavesItsOwnPicture() {
    QFETCH(int, imageMode);
    MessageCapture messages;
    auto driver = Analysed(kExamples + "/plate-with-hole.model");
    frmMain& window = *driver->window;
    window.model().imageMode = static_cast<Integer>(imageMode);
    window.analysisReuse().SetEnabled(false);  // steps of a few ms, a run long enough to look
    window.StartAutomatic();
    for (int look = 0; look < 3; ++look) {
        // Each look waits for at least five further steps: from step count 12 it waits until 17.
        // The three pictures thus come from different stages of the run.
        const int from = window.model().stepCount;
        QVERIFY(StepsReach(window.model(), from + 5));
        // The run must still be going, otherwise the picture would not be one taken between screen
        // refreshes.
        QVERIFY(window.model().autoRun == kTrue);
        const QImage shown = window.canvasSurface().image();  // a copy, before anything else
        QCOMPARE(shown, ReferenceMap(window, Integer(imageMode)));
    }
    window.StopAutomatic(frmMain::StopReport::Quiet);
    const QImage shown = window.canvasSurface().image();
    QCOMPARE(shown, ReferenceMap(window, Integer(imageMode)));
    // The last step's number is one below the count, so 17 steps end with number 16. Only the
    // start is compared, since a fixed-point text may follow.
    QVERIFY(window.StatusText().startsWith(QString::fromStdString(
        StepStatusText(window.model().volume, Integer(window.model().stepCount - 1)))));
    QCOMPARE(window.findChild<QLabel*>("lblUpDate")->text(), window.StatusText());
}

void TestRun::chartGrowsDuringARunAndMarksUnreliableSteps() {
    MessageCapture messages;
    auto driver = std::make_unique<MainWindowDriver>();
    // A held beam with a block that no support holds: every result is unreliable.
    ModelState built = unreliable::HeldBeamWithALooseBlock();
    // The view values must be copied into the new model before it is moved in below. The reference
    // names the driver's own model, which that move overwrites.
    const ModelState& view = driver->model();
    built.areaWidth = view.areaWidth;
    built.originRatioX = view.originRatioX;
    built.originRatioY = view.originRatioY;
    driver->model() = std::move(built);
    // The model was replaced without going through the window's commands, so view and canvas are
    // brought up to date by hand.
    driver->window->RefreshView();
    driver->window->DrawCanvas();
    driver->action("mnuStressAnalysis")->trigger();
    frmConvergence* chart = OpenChart(*driver);
    QVERIFY(chart != nullptr);
    QCOMPARE(chart->chart()->pointCount(), std::size_t{1});  // the analysis, as step -1

    driver->window->SetStoppingRules(StoppingRules{25, {}});
    QVERIFY(RunToItsEnd(*driver));
    // The analysis plus 25 steps give 26 points, with x running from -1 to 24.
    QCOMPARE(driver->window->convergence().size(), std::size_t{26});
    // The chart takes the points in batches from its timer, not at every step.
    QTRY_COMPARE_WITH_TIMEOUT(chart->chart()->pointCount(), std::size_t{26}, 3000);
    const QList<QPointF> max = chart->chart()->SeriesPoints(1);
    QCOMPARE(max.size(), 26);
    QCOMPARE(max.first().x(), -1.0);
    QCOMPARE(max.last().x(), 24.0);
    QCOMPARE(max.last().y(), driver->model().stressMax);
    QCOMPARE(chart->chart()->SeriesPoints(0).last().y(), driver->model().volume);
    // Each unreliable step marked, at its largest stress.
    int unreliable = 0;
    for (const ConvergencePoint& p : driver->window->convergence().points())
        unreliable += p.reliable ? 0 : 1;
    // With no unreliable step the next comparison could pass as 0 against 0.
    QVERIFY(unreliable > 0);
    QCOMPARE(chart->chart()->SeriesPoints(4).size(), unreliable);

    // A new analysis starts the chart afresh.
    driver->action("mnuStressAnalysis")->trigger();
    // Refreshes directly instead of waiting for the chart's timer.
    chart->Refresh();
    QCOMPARE(chart->chart()->pointCount(), std::size_t{1});
}

void TestRun::chartShowsAHistoryFileAndSavesPngAndSvg() {
    MessageCapture messages;
    QTemporaryDir dir;
    auto driver = Analysed(kExamples + "/cantilever.model");
    const QString history = dir.filePath("History.tmp");
    QVERIFY(!StartRecordingFile(driver->model(), driver->window->history(), history.toStdString()));
    for (int k = 0; k < 10; ++k)
        driver->window->Optimization();
    StopRecording(driver->model(), driver->window->history());

    frmConvergence* chart = OpenChart(*driver);
    QVERIFY(chart != nullptr);
    QVERIFY(chart->ShowHistoryFile(history));
    QVERIFY(!chart->showingRun());
    // Ten steps were recorded but 11 points are expected: the recording, begun after the analysis,
    // holds one line more than there are steps.
    QCOMPARE(chart->chart()->pointCount(), std::size_t{11});
    QVERIFY(chart->chart()->SeriesPoints(0).isEmpty());  // a history file has no volume
    driver->window->Optimization();
    chart->Refresh();
    QCOMPARE(chart->chart()->pointCount(), std::size_t{11});  // the file stays until asked
    chart->ShowRun();
    // The run now has the analysis, the ten recorded steps and the one just made. Its 12 points
    // against the file's 11 show which source the chart is using.
    QCOMPARE(chart->chart()->pointCount(), std::size_t{12});

    const QString bad = dir.filePath("bad.txt");
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The header is right and only the average, "x", is not a number, so it is the data line that
    // gets the file refused.
    file.write("Iteration, Max, Avg, Min\r\n0,1,x,1\r\n");
    file.close();
    QVERIFY(!chart->ShowHistoryFile(bad));
    QCOMPARE(messages.messages.size(), std::size_t{1});
    QCOMPARE(messages.messages[0].title, std::string("警告"));
    // A refused file leaves the chart on the run.
    QVERIFY(chart->showingRun());

    QVERIFY(chart->SaveImage(dir.filePath("chart.png")));
    const QImage png(dir.filePath("chart.png"));
    QCOMPARE(png.size(), chart->chart()->size());
    QVERIFY(chart->SaveImage(dir.filePath("chart.svg")));
    QFile svg(dir.filePath("chart.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QVERIFY(svg.readAll().contains("<svg"));
    QVERIFY(!chart->SaveImage(dir.filePath("no/such/folder/chart.png")));
    // The capture is not emptied in between, so this counts the refused file and the failed save
    // together.
    QCOMPARE(messages.messages.size(), std::size_t{2});
    QVERIFY(!QFile::exists(dir.filePath("no/such/folder/chart.png")));
}

// A history far longer than the chart is wide: every point is taken, but each line holds only
// what its pixel columns show, with the one step that stands out.
void TestRun::chartThinsALongHistoryAndKeepsItsExtremes() {
    MessageCapture messages;
    QTemporaryDir dir;
    const QString path = dir.filePath("History.tmp");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Iteration, Max, Avg, Min\r\n");
    constexpr int kLines = 30000;
    for (int step = 0; step < kLines; ++step) {
        // The ordinary values stay between 100 and 110: step 0 gives 100, step 1 gives 104 (37 %
        // 11 is 4). The single 900 is the extreme that thinning must not lose.
        const double max = step == 12345 ? 900.0 : 100.0 + (step * 37 % 11);
        file.write(HistoryLine(Integer(step), max, 50, 1).append("\r\n").c_str());
    }
    file.close();
    MainWindowDriver driver;
    frmConvergence* chart = OpenChart(driver);
    QVERIFY(chart != nullptr);
    QVERIFY(chart->ShowHistoryFile(path));
    // pointCount counts the points taken in, whereas SeriesPoints returns the thinned line, so the
    // two differ here.
    QCOMPARE(chart->chart()->pointCount(), std::size_t{kLines});
    const QList<QPointF> max = chart->chart()->SeriesPoints(1);
    QVERIFY2(max.size() < kLines / 2, qPrintable(QString::number(max.size())));
    QVERIFY(max.contains(QPointF(12345, 900.0)));
    // The file's first line, numbered 0, is expected at x = -1, the place of the analysis, while
    // the line numbered 12345 keeps its number.
    QCOMPARE(max.first(), QPointF(-1, 100.0));
    // A wider chart shows more of the same points.
    chart->resize(chart->width() * 3, chart->height());
    // The list in max was taken at the old width. The check is retried while events are processed,
    // as the new width may take effect only then.
    QTRY_VERIFY(chart->chart()->SeriesPoints(1).size() > max.size());
    QVERIFY(chart->chart()->SeriesPoints(1).contains(QPointF(12345, 900.0)));
    QVERIFY(messages.messages.empty());
}

void TestRun::closingTheMainWindowClosesTheChart() {
    MainWindowDriver driver;
    // A QPointer turns null if closing deletes the chart, where a plain pointer would dangle. The
    // last check accepts a deleted chart as well as a hidden one.
    QPointer<frmConvergence> chart = OpenChart(driver);
    QVERIFY(chart != nullptr);
    driver.window->close();
    QTRY_VERIFY(chart.isNull() || !chart->isVisible());
}

// Supplies main with the application object that widgets need. The moc file is included after it
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestRun)
#include "tst_run.moc"
