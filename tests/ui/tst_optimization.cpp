// The run-control dialog and the parameter dialog on their own.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <string>
#include <vector>

#include "UnreliableModels.h"
#include "fea/Analysis.h"
#include "image/QImageSurface.h"
#include "model/DomainSetup.h"
#include "model/ModelFile.h"
#include "model/ModelState.h"
#include "model/NumberText.h"
#include "optimize/HistoryFile.h"
#include "optimize/OptimizationStep.h"
#include "ui/FittedLabel.h"
#include "ui/LayoutUnits.h"
#include "ui/MainWindowDriver.h"
#include "ui/MessageBox.h"
#include "ui/frmController.h"
#include "ui/frmOptimization.h"
#include "view/ContourMaps.h"
#include "view/UnheldMarks.h"
#include "view/ViewGeometry.h"

using namespace vost;
using vost::testing::Child;
using vost::testing::IsTableColor;
using vost::testing::MainWindowDriver;
using vost::testing::MessageCapture;
using vost::testing::ReferenceMap;
using vost::testing::StepsReach;

namespace {

// A window with the cantilever analysed, ready to optimise.
std::unique_ptr<MainWindowDriver> AnalysedCantilever() {
    auto driver = std::make_unique<MainWindowDriver>();
    driver->BuildCantilever();
    driver->action("mnuStressAnalysis")->trigger();
    return driver;
}

// The run-control dialog on screen (one that was just closed may not be deleted yet).
frmOptimization* OpenRunControl(MainWindowDriver& driver) {
    driver.action("mnuOptimization")->trigger();
    for (frmOptimization* dialog : driver.window->findChildren<frmOptimization*>()) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// The window's model replaced by a built one; the window's view and colour table stay.
void Adopt(MainWindowDriver& driver, ModelState built) {
    const ModelState& view = driver.model();
    built.areaWidth = view.areaWidth;
    built.areaHeight = view.areaHeight;
    built.originX = view.originX;
    built.originY = view.originY;
    built.originRatioX = view.originRatioX;
    built.originRatioY = view.originRatioY;
    driver.model() = std::move(built);
    driver.window->DrawCanvas();
}

bool IsMark(const QColor& color) {
    return color == QColor(kUnheldMarkColor.red, kUnheldMarkColor.green, kUnheldMarkColor.blue);
}

int MarkPixels(MainWindowDriver& driver) {
    const QImage& image = driver.window->picCanvas()->surface().image();
    int count = 0;
    for (int v = 0; v < image.height(); ++v) {
        for (int u = 0; u < image.width(); ++u) {
            count += IsMark(image.pixelColor(u, v)) ? 1 : 0;
        }
    }
    return count;
}

QStringList HistoryLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace

class TestOptimization : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<MessageCapture> capture_;

  private slots:
    void init() { capture_ = std::make_unique<MessageCapture>(); }
    void cleanup() { capture_.reset(); }

    void runControlLayout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("manual") << "cmdManual"
                                << "Bit by Bit" << LayoutRect(120, 120, 975, 495);
        QTest::newRow("start") << "cmdAutoStart"
                               << "Automatic_Start" << LayoutRect(1200, 120, 1815, 495);
        QTest::newRow("stop") << "cmdAutoStop"
                              << "Automatic_Stop" << LayoutRect(3120, 120, 1815, 495);
        QTest::newRow("cancel") << "cmdCancel"
                                << "Cancel" << LayoutRect(5040, 120, 975, 495);
    }
    void runControlLayout() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, rect);
        frmOptimization dialog({});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Optimization"));
        QCOMPARE(dialog.size(), QSize(UnitsToPixels(6135), UnitsToPixels(750)));
        QVERIFY(!dialog.isModal());
        auto* button = dialog.findChild<QPushButton*>(name);
        QVERIFY(button != nullptr);
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->geometry(), rect);
    }

    // Each button asks the window for its action; Cancel stops the run and closes, closing by
    // the frame leaves the run going.
    void runControlButtons() {
        QStringList calls;
        frmOptimization::Actions actions{[&] { calls << "step"; }, [&] { calls << "start"; },
                                         [&] { calls << "stop"; }};
        QPointer<frmOptimization> dialog = new frmOptimization(actions);
        dialog->show();
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdManual"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdAutoStart"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdManual"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdAutoStop"), Qt::LeftButton);
        QCOMPARE(calls, QStringList({"step", "start", "step", "stop"}));

        calls.clear();
        dialog->close();
        QTRY_VERIFY(dialog.isNull());  // destroyed when closed
        QVERIFY(calls.isEmpty());

        dialog = new frmOptimization(actions);
        dialog->show();
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
        QCOMPARE(calls, QStringList({"stop"}));
        QTRY_VERIFY(dialog.isNull());
    }

    void parameterLayout() {
        ModelState model;
        frmController dialog(model, {});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Optimization Parameter"));
        QCOMPARE(dialog.size(), QSize(UnitsToPixels(4050), UnitsToPixels(4065)));
        QCOMPARE(Child<QLineEdit>(&dialog, "txtDpStress")->geometry(),
                 LayoutRect(1680, 720, 1575, 375));
        QCOMPARE(Child<QPushButton>(&dialog, "cmdExit")->text(), QStringLiteral("Cancel"));
        for (const char* name : {"Label3", "Label4", "Label7"}) {
            QVERIFY(Child<QLabel>(&dialog, name)->alignment() & Qt::AlignRight);
        }
        QCOMPARE(Child<QLabel>(&dialog, "Label8")->text(),
                 QStringLiteral(" and forget coefficient Lambda."));
    }

    // Load resets the click mode and shows the stored values in their general text form.
    void parameterLoadShowsValues() {
        ModelState model;
        model.mouseMode = mode::kStressValue;
        frmController dialog(model, {});
        QCOMPARE(model.mouseMode, mode::kNothing);
        QCOMPARE(Child<QLineEdit>(&dialog, "txtDpStress")->text(), QStringLiteral("0"));
        QCOMPARE(Child<QLineEdit>(&dialog, "txtDpEpsilon")->text(), QStringLiteral("1"));
        QCOMPARE(Child<QLineEdit>(&dialog, "txtDpLambda")->text(), QStringLiteral("0.05"));
    }

    void parameterAccepted_data() {
        QTest::addColumn<QString>("stress");
        QTest::addColumn<QString>("epsilon");
        QTest::addColumn<QString>("lambda");
        QTest::addColumn<float>("stressTarget");
        QTest::addColumn<int>("epsilonValue");
        QTest::addColumn<float>("lambdaValue");
        QTest::addColumn<QString>("status");
        QTest::newRow("defaults") << "0"
                                  << "1"
                                  << "0.05" << 0.0F << 1 << 0.05F
                                  << "Stress Target = 0MPa   Epsilon = 1   Lambda = 0.05";
        QTest::newRow("half to even down") << "150"
                                           << "2.5"
                                           << "0.1" << 150.0F << 2 << 0.1F
                                           << "Stress Target = 150MPa   Epsilon = 2   Lambda = 0.1";
        QTest::newRow("half to even up")
            << "1.5E2"
            << "3.5"
            << "1" << 150.0F << 4 << 1.0F << "Stress Target = 150MPa   Epsilon = 4   Lambda = 1";
        QTest::newRow("lenient text") << "  12.5MPa"
                                      << "abc"
                                      << ".25x" << 12.5F << 0 << 0.25F
                                      << "Stress Target = 12.5MPa   Epsilon = 0   Lambda = 0.25";
        QTest::newRow("epsilon limits")
            << "-3"
            << "-32768"
            << "0.5" << -3.0F << -32768 << 0.5F
            << "Stress Target = -3MPa   Epsilon = -32768   Lambda = 0.5";
    }
    void parameterAccepted() {
        QFETCH(QString, stress);
        QFETCH(QString, epsilon);
        QFETCH(QString, lambda);
        QFETCH(float, stressTarget);
        QFETCH(int, epsilonValue);
        QFETCH(float, lambdaValue);
        QFETCH(QString, status);
        ModelState model;
        QString shown;
        frmController dialog(
            model, [&](const std::string& text) { shown = QString::fromStdString(text); });
        dialog.show();
        Child<QLineEdit>(&dialog, "txtDpStress")->setText(stress);
        Child<QLineEdit>(&dialog, "txtDpEpsilon")->setText(epsilon);
        Child<QLineEdit>(&dialog, "txtDpLambda")->setText(lambda);
        QTest::mouseClick(Child<QPushButton>(&dialog, "cmdOK"), Qt::LeftButton);
        QVERIFY(capture_->messages.empty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(model.stressTarget, stressTarget);
        QCOMPARE(int(model.epsilon), epsilonValue);
        QCOMPARE(model.lambda, lambdaValue);
        QCOMPARE(shown, status);
    }

    // Values that would break the rule or not fit their field: a warning, the dialog open,
    // the parameters and the status line as they were.
    void parameterRefused_data() {
        QTest::addColumn<QString>("stress");
        QTest::addColumn<QString>("epsilon");
        QTest::addColumn<QString>("lambda");
        QTest::newRow("lambda zero (text gives 0)") << "100"
                                                    << "5"
                                                    << "none";
        QTest::newRow("lambda above one") << "100"
                                          << "5"
                                          << "1.5";
        QTest::newRow("lambda negative") << "100"
                                         << "5"
                                         << "-0.1";
        QTest::newRow("lambda past float") << "100"
                                           << "5"
                                           << "1E40";
        QTest::newRow("epsilon above 32767") << "100"
                                             << "32767.5"
                                             << "0.1";
        QTest::newRow("epsilon below -32768") << "100"
                                              << "-32769"
                                              << "0.1";
        QTest::newRow("epsilon infinite") << "100"
                                          << "1E999"
                                          << "0.1";
        QTest::newRow("stress past float") << "3.5E38"
                                           << "5"
                                           << "0.1";
        QTest::newRow("stress infinite") << "-1E400"
                                         << "5"
                                         << "0.1";
    }
    void parameterRefused() {
        QFETCH(QString, stress);
        QFETCH(QString, epsilon);
        QFETCH(QString, lambda);
        ModelState model;
        model.stressTarget = 7;
        model.epsilon = 3;
        model.lambda = 0.2F;
        bool statusSet = false;
        frmController dialog(model, [&](const std::string&) { statusSet = true; });
        dialog.show();
        Child<QLineEdit>(&dialog, "txtDpStress")->setText(stress);
        Child<QLineEdit>(&dialog, "txtDpEpsilon")->setText(epsilon);
        Child<QLineEdit>(&dialog, "txtDpLambda")->setText(lambda);
        QTest::mouseClick(Child<QPushButton>(&dialog, "cmdOK"), Qt::LeftButton);
        QCOMPARE(capture_->messages.size(), size_t(1));
        QCOMPARE(QString::fromStdString(capture_->messages[0].title), QStringLiteral("警告"));
        QVERIFY(!capture_->messages[0].text.empty());
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(model.stressTarget, 7.0F);
        QCOMPARE(int(model.epsilon), 3);
        QCOMPARE(model.lambda, 0.2F);
        QVERIFY(!statusSet);
    }

    void parameterCancelChangesNothing() {
        ModelState model;
        bool statusSet = false;
        frmController dialog(model, [&](const std::string&) { statusSet = true; });
        dialog.show();
        Child<QLineEdit>(&dialog, "txtDpStress")->setText("300");
        Child<QLineEdit>(&dialog, "txtDpEpsilon")->setText("9");
        QTest::mouseClick(Child<QPushButton>(&dialog, "cmdExit"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(model.stressTarget, 0.0F);
        QCOMPARE(int(model.epsilon), 1);
        QVERIFY(!statusSet);
    }

    // "Bit by Bit": each step shows its number from 0 on, resets the click mode and leaves the
    // map of imageMode on the canvas.
    void bitByBitSteps_data() {
        QTest::addColumn<int>("imageMode");
        QTest::newRow("stress map") << 1;
        QTest::newRow("potential map") << 2;
    }
    void bitByBitSteps() {
        QFETCH(int, imageMode);
        auto driver = AnalysedCantilever();
        frmMain& window = *driver->window;
        QVERIFY(driver->action("mnuOptimization")->isEnabled());
        window.model().imageMode = static_cast<Integer>(imageMode);
        frmOptimization* dialog = OpenRunControl(*driver);
        QVERIFY(dialog != nullptr && dialog->isVisible() && !dialog->isModal());
        for (int step = 0; step < 3; ++step) {
            window.model().mouseMode = mode::kStressValue;
            QTest::mouseClick(Child<QPushButton>(dialog, "cmdManual"), Qt::LeftButton);
            QCOMPARE(window.StatusText(),
                     QString::fromStdString(StepStatusText(window.model().volume, Integer(step))));
            QCOMPARE(int(window.model().stepCount), step + 1);
            QCOMPARE(window.model().mouseMode, mode::kNothing);
        }
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QVERIFY(window.canvasSurface().image() ==
                ReferenceMap(window, static_cast<Integer>(imageMode)));
        QVERIFY(capture_->messages.empty());
    }

    // Start and stop through the dialog with the event loop running: ticks at 1 ms run steps,
    // Stop ends them at once; closing by the frame leaves the run going, reopening gives the
    // buttons back, Cancel stops and closes.
    void automaticRun() {
        auto driver = AnalysedCantilever();
        frmMain& window = *driver->window;
        ModelState& model = window.model();
        // Every step solved: reusing, this cantilever's run reaches its fixed point and then the
        // end of the step counter within a second of polling.
        window.analysisReuse().SetEnabled(false);
        QPointer<frmOptimization> dialog = OpenRunControl(*driver);
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdAutoStart"), Qt::LeftButton);
        QCOMPARE(model.autoRun, kTrue);
        QCOMPARE(window.TimerInterval(), 1);
        QVERIFY(StepsReach(model, 3));
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdAutoStop"), Qt::LeftButton);
        QCOMPARE(model.autoRun, kFalse);
        QCOMPARE(window.TimerInterval(), 0);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        const Integer stopped = model.stepCount;
        QTest::qWait(30);
        QCOMPARE(model.stepCount, stopped);
        // The step text, and after it the exact fixed point once the run has reached one.
        QVERIFY(window.StatusText().startsWith(
            QString::fromStdString(StepStatusText(model.volume, Integer(stopped - 1)))));

        QTest::mouseClick(Child<QPushButton>(dialog, "cmdAutoStart"), Qt::LeftButton);
        dialog->close();
        QTRY_VERIFY(dialog.isNull());
        const Integer atClose = model.stepCount;
        QVERIFY(StepsReach(model, atClose + 2));
        QCOMPARE(model.autoRun, kTrue);

        // One dialog at a time: the menu again shows the same one.
        dialog = OpenRunControl(*driver);
        QVERIFY(dialog != nullptr);
        driver->action("mnuOptimization")->trigger();
        QCOMPARE(window.findChildren<frmOptimization*>().size(), qsizetype(1));
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
        QCOMPARE(model.autoRun, kFalse);
        QCOMPARE(window.TimerInterval(), 0);
        QTRY_VERIFY(dialog.isNull());
        QVERIFY(capture_->messages.empty());
    }

    // An analysis during a run restarts the numbering and the run goes on; Clear Model stops
    // the run and takes the run control away with the optimisation.
    void commandsDuringRun() {
        auto driver = AnalysedCantilever();
        frmMain& window = *driver->window;
        ModelState& model = window.model();
        QPointer<frmOptimization> dialog = OpenRunControl(*driver);
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdAutoStart"), Qt::LeftButton);
        QVERIFY(StepsReach(model, 3));
        driver->action("mnuStressAnalysis")->trigger();
        QCOMPARE(int(model.stepCount), 0);
        QCOMPARE(model.autoRun, kTrue);
        QVERIFY(StepsReach(model, 2));

        driver->action("mnuClear")->trigger();
        QCOMPARE(model.autoRun, kFalse);
        QCOMPARE(window.TimerInterval(), 0);
        QVERIFY(!driver->action("mnuOptimization")->isEnabled());
        QVERIFY(!driver->action("mnuHistory")->isEnabled());
        QTRY_VERIFY(dialog.isNull());
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QVERIFY(capture_->messages.empty());
    }

    // A step that cannot be completed stops the run and says why once; the pointer is back
    // and the window goes on working.
    void failedStepStopsRun_data() {
        QTest::addColumn<bool>("emptyStructure");
        QTest::newRow("every cell switched off") << true;
        QTest::newRow("step counter at its limit") << false;
    }
    void failedStepStopsRun() {
        QFETCH(bool, emptyStructure);
        auto driver = std::make_unique<MainWindowDriver>();
        driver->BuildCantilever();
        ModelState& model = driver->model();
        if (emptyStructure) {
            // Lambda 1 forgets everything at once: no cell reaches the target, all go.
            model.lambda = 1;
            model.stressTarget = 1E30F;
        }
        driver->action("mnuStressAnalysis")->trigger();
        QVERIFY(capture_->messages.empty());
        if (!emptyStructure)
            model.stepCount = 32767;
        const QString status = driver->StatusText();
        frmOptimization* dialog = OpenRunControl(*driver);
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdAutoStart"), Qt::LeftButton);
        QTRY_COMPARE(model.autoRun, kFalse);
        QTest::qWait(20);
        QCOMPARE(capture_->messages.size(), size_t(1));
        QCOMPARE(QString::fromStdString(capture_->messages[0].title), QStringLiteral("警告"));
        QCOMPARE(driver->window->TimerInterval(), 0);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QCOMPARE(int(model.stepCount), emptyStructure ? 0 : 32767);
        QCOMPARE(driver->StatusText(), status);

        // Still usable: a single step is refused the same way, once.
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdManual"), Qt::LeftButton);
        QCOMPARE(capture_->messages.size(), size_t(2));
    }

    // Structures whose analysis completes but cannot be trusted: the map is drawn with the
    // loose cells crossed out, then one warning says what is wrong and how many cells are
    // loose. The first three are a new user's: a cell pinned at one node, two blocks hinged
    // at a corner node, and a held beam beside a block that nothing holds.
    void unreliableAnalysisIsDrawnMarkedThenWarned_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("converged");
        QTest::addColumn<int>("unheld");
        QTest::addColumn<QPointF>("looseCell");  // centre of a loose cell, or (-1, -1)
        QTest::addColumn<QPointF>("heldCell");
        QTest::newRow("pinned at one node")
            << 0 << false << 0 << QPointF(-1, -1) << QPointF(50, 50);
        QTest::newRow("hinged at a corner node")
            << 1 << false << unreliable::kHingedLooseCells << QPointF(350, 350) << QPointF(50, 50);
        QTest::newRow("block held by nothing")
            << 2 << true << unreliable::kLooseBlockCells << QPointF(450, 350) << QPointF(150, 50);
    }
    void unreliableAnalysisIsDrawnMarkedThenWarned() {
        QFETCH(int, which);
        QFETCH(bool, converged);
        QFETCH(int, unheld);
        QFETCH(QPointF, looseCell);
        QFETCH(QPointF, heldCell);
        MainWindowDriver driver;
        Adopt(driver, which == 0   ? unreliable::PinnedAtOneNode()
                      : which == 1 ? unreliable::HingedBlocks()
                                   : unreliable::HeldBeamWithALooseBlock());
        driver.action("mnuStressAnalysis")->trigger();

        QCOMPARE(capture_->messages.size(), size_t(1));
        const Message& warning = capture_->messages[0];
        QCOMPARE(warning.title, std::string("警告"));
        QCOMPARE(warning.text.rfind(NotConvergedText(), 0) == 0, !converged);
        if (unheld > 0)
            QVERIFY(warning.text.find(UnheldCellsText(unheld)) != std::string::npos);
        else
            QCOMPARE(warning.text, NotConvergedText());
        QVERIFY(driver.StatusText().startsWith(QStringLiteral("  Volume = ")));
        QVERIFY(IsTableColor(driver.CanvasColor(static_cast<Single>(heldCell.x()),
                                                static_cast<Single>(heldCell.y()))));
        if (unheld > 0) {
            QVERIFY(IsMark(driver.CanvasColor(static_cast<Single>(looseCell.x()),
                                              static_cast<Single>(looseCell.y()))));
        } else {
            QCOMPARE(MarkPixels(driver), 0);
        }
    }

    // The longest status text of a step, with the longest count of unreliable steps, still
    // fits the status line, in the size the label draws it (smaller than its font only where
    // the first window is too narrow) and still readable.
    void unreliableStepsSuffixFitsTheStatusLine() {
        MainWindowDriver driver;
        const auto* label = driver.window->findChild<QLabel*>(QStringLiteral("lblUpDate"));
        const QString longest = QString::fromStdString(StepStatusText(8.88e88, Integer(32767)) +
                                                       UnreliableStepsSuffix(32767));
        const QFontMetricsF shown(FittedFont(label->font(), longest, label->contentsRect().size()));
        QVERIFY2(shown.horizontalAdvance(longest) <= label->contentsRect().width(),
                 qPrintable(QStringLiteral("%1 px in %2 px")
                                .arg(shown.horizontalAdvance(longest))
                                .arg(label->contentsRect().width())));
        QVERIFY(shown.height() <= label->contentsRect().height());
        QVERIFY(shown.ascent() > 0.6 * QFontMetricsF(label->font()).ascent());
    }

    // A reliable map has no mark at all.
    void reliableMapHasNoMarks() {
        auto driver = AnalysedCantilever();
        QVERIFY(capture_->messages.empty());
        QCOMPARE(MarkPixels(*driver), 0);
    }

    // The run control opens below or beside the main window, never over the map; and never
    // over the status line, where the run shows its steps, even when the window fills the
    // screen.
    void runControlLeavesTheMapAndTheStatusLineInSight_data() {
        QTest::addColumn<bool>("fillsTheScreen");
        QTest::newRow("first size") << false;
        QTest::newRow("filling the screen") << true;
    }
    void runControlLeavesTheMapAndTheStatusLineInSight() {
        QFETCH(bool, fillsTheScreen);
        auto driver = AnalysedCantilever();
        if (fillsTheScreen) {
            driver->window->setGeometry(driver->window->screen()->availableGeometry());
            QApplication::processEvents();
        }
        frmOptimization* dialog = OpenRunControl(*driver);
        QVERIFY(dialog != nullptr);
        const auto onScreen = [](const QWidget* widget) {
            return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        };
        const QRect map = onScreen(driver->window->picCanvas());
        const QRect status =
            onScreen(driver->window->findChild<QLabel*>("lblUpDate"))
                .united(onScreen(driver->window->findChild<QLabel*>("lblMouseXY")));
        const QRect frame = dialog->frameGeometry();
        const QString where = QStringLiteral("dialog %1,%2 %3x%4")
                                  .arg(frame.x())
                                  .arg(frame.y())
                                  .arg(frame.width())
                                  .arg(frame.height());
        QVERIFY2(!frame.intersects(status), qPrintable(where));
        if (!fillsTheScreen)
            QVERIFY2(!frame.intersects(map), qPrintable(where));
    }

    // The cantilever example with a target stress it cannot meet: the rule thins it until,
    // at step 5, parts hang by corners. The run goes on without a box; the status line counts
    // the unreliable steps from that one on, and the stop names it once.
    void runCountsUnreliableStepsFromTheFirstOn() {
        MainWindowDriver driver;
        ModelState example;
        QVERIFY(!ReadModelFile(example, VOST_EXAMPLES "/cantilever.model").has_value());
        example.stressTarget = 25;
        Adopt(driver, std::move(example));
        driver.action("mnuStressAnalysis")->trigger();
        QVERIFY(capture_->messages.empty());

        ModelState& model = driver.model();
        frmOptimization* dialog = OpenRunControl(driver);
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdAutoStart"), Qt::LeftButton);
        QVERIFY(StepsReach(model, 9));
        QVERIFY(capture_->messages.empty());
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdAutoStop"), Qt::LeftButton);
        const int steps = model.stepCount;
        QCOMPARE(driver.StatusText(),
                 QString::fromStdString(StepStatusText(model.volume, Integer(steps - 1))) +
                     QString::fromStdString(UnreliableStepsSuffix(steps - 5)));
        QCOMPARE(capture_->messages.size(), size_t(1));
        QVERIFY(QString::fromStdString(capture_->messages[0].text)
                    .contains(QStringLiteral("最初はステップ 5")));
    }

    // A structure that turns about a corner node never converges: a run shows the count of
    // unreliable steps in the status line from the first one on and says the rest once, when
    // it stops, not at every tick; a single step says so at once.
    void notConvergedSaidOncePerRun() {
        MainWindowDriver driver;
        ModelState& model = driver.model();
        model.domainXMin = 0;
        model.domainYMin = 0;
        QVERIFY(!GenerateMesh(model, 400, 400));
        for (int r = 1; r <= 4; ++r) {
            for (int c = 1; c <= 4; ++c) {
                const bool lower = r <= 2 && c <= 2;
                const bool upper = r >= 3 && c >= 3;
                model.cellState(r, c) = (lower || upper) ? cell::kNonDesign : cell::kRemoved;
            }
        }
        for (int n = 1; n <= 3; ++n) {
            model.nodeFix(n, 1) = 1;
            model.nodeFix(n, 2) = 1;
        }
        model.nodeLoad(25, 1) = 100;
        model.nodeLoad(25, 2) = 30;
        driver.window->DrawCanvas();
        driver.action("mnuStressAnalysis")->trigger();
        QCOMPARE(capture_->messages.size(), size_t(1));  // the analysis command's own warning
        capture_->messages.clear();

        frmOptimization* dialog = OpenRunControl(driver);
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdAutoStart"), Qt::LeftButton);
        QVERIFY(StepsReach(model, 4));
        QVERIFY(capture_->messages.empty());
        QVERIFY(driver.StatusText().contains(QStringLiteral("  不信頼 ")));
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdAutoStop"), Qt::LeftButton);
        // Every step was unreliable, so the count is the number of steps.
        QVERIFY(driver.StatusText().contains(
            QString::fromStdString(UnreliableStepsSuffix(model.stepCount))));
        QCOMPARE(capture_->messages.size(), size_t(1));
        QVERIFY(QString::fromStdString(capture_->messages[0].text)
                    .contains(QStringLiteral("ステップ 0")));

        QTest::mouseClick(Child<QPushButton>(dialog, "cmdManual"), Qt::LeftButton);
        QCOMPARE(capture_->messages.size(), size_t(2));
        QCOMPARE(model.autoRun, kFalse);
    }

    // History.tmp in the working directory: the start line and the first step both carry 0,
    // a new analysis restarts the numbers in the same file; a second start is refused; Clear
    // Model closes the file, and a new start truncates it.
    void historyOfAnalysisAndSteps() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const QString path = dir.filePath(QStringLiteral("History.tmp"));
        {
            auto driver = AnalysedCantilever();
            ModelState& model = driver->model();
            QVERIFY(driver->action("mnuHistory")->isEnabled());
            driver->action("mnuHistory")->trigger();
            QCOMPARE(model.historyOn, kTrue);
            frmOptimization* dialog = OpenRunControl(*driver);
            auto* manual = Child<QPushButton>(dialog, "cmdManual");
            QTest::mouseClick(manual, Qt::LeftButton);
            QTest::mouseClick(manual, Qt::LeftButton);
            driver->action("mnuStressAnalysis")->trigger();
            QTest::mouseClick(manual, Qt::LeftButton);
            const QString lastLine = QString::fromStdString(
                HistoryLine(0, model.stressMax, model.stressAvg, model.stressMin));

            driver->action("mnuHistory")->trigger();
            QCOMPARE(capture_->messages.size(), size_t(1));
            QCOMPARE(QString::fromStdString(capture_->messages[0].text),
                     QStringLiteral("すでに履歴を記録しています。"));
            QCOMPARE(QString::fromStdString(capture_->messages[0].title), QStringLiteral("警告"));

            const QStringList lines = HistoryLines(path);  // flushed as written
            QCOMPARE(lines.size(), 5);
            QCOMPARE(lines[0], QStringLiteral("Iteration, Max, Avg, Min"));
            QStringList numbers;
            for (int i = 1; i < lines.size(); ++i)
                numbers << lines[i].section(',', 0, 0);
            QCOMPARE(numbers, QStringList({"0", "0", "1", "0"}));
            QCOMPARE(lines[4], lastLine);

            driver->action("mnuClear")->trigger();
            QCOMPARE(model.historyOn, kFalse);
            driver->BuildCantilever();
            driver->action("mnuStressAnalysis")->trigger();
            driver->action("mnuHistory")->trigger();
            QCOMPARE(HistoryLines(path).size(), 2);
            QTest::mouseClick(Child<QPushButton>(OpenRunControl(*driver), "cmdManual"),
                              Qt::LeftButton);
        }
        // The window is gone: the file is complete and closed.
        QCOMPARE(HistoryLines(path).size(), 3);
        QVERIFY(QFile::remove(path));
        QDir::setCurrent(previous);
    }

    // A History.tmp that cannot be created: the reason, and recording stays off.
    void historyFileThatCannotBeCreated() {
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("History.tmp")));
        auto driver = AnalysedCantilever();
        driver->action("mnuHistory")->trigger();
        QCOMPARE(capture_->messages.size(), size_t(1));
        QCOMPARE(driver->model().historyOn, kFalse);
        QTest::mouseClick(Child<QPushButton>(OpenRunControl(*driver), "cmdManual"), Qt::LeftButton);
        QCOMPARE(capture_->messages.size(), size_t(1));
        QDir::setCurrent(previous);
    }

    // The parameter dialog from the menu: the click mode reset on opening, the status text on
    // OK; the next step runs with the new values.
    void parameterDialogFromTheMenu() {
        MainWindowDriver driver;
        driver.model().mouseMode = mode::kMoveOrigin;
        QVERIFY(driver.ConfirmDialog("mnuDrivingParameter", nullptr,
                                     {{"txtDpStress", "120"}, {"txtDpEpsilon", "3.5"}}));
        QCOMPARE(driver.model().mouseMode, mode::kNothing);
        QCOMPARE(int(driver.model().epsilon), 4);
        QCOMPARE(driver.StatusText(),
                 QStringLiteral("Stress Target = 120MPa   Epsilon = 4   Lambda = 0.05"));
    }
};

QTEST_MAIN(TestOptimization)
#include "tst_optimization.moc"
