// The window as a desktop program: undo and redo of every kind of change, the question
// before unsaved changes are lost, the modified mark, files from the command line, a drop
// and the recent list.
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QUrl>
#include <QtTest>
#include <functional>

#include "MainWindowDriver.h"
#include "fea/ActiveMesh.h"
#include "model/ModelFile.h"
#include "ui/RecentFiles.h"
#include "ui/frmFileDialog.h"

using namespace vost;
using vost::testing::CapturedWindowFixture;
using vost::testing::MainWindowDriver;
using vost::testing::StepsReach;

namespace {

// VOST_EXAMPLES has to be a string literal, because it is joined to the file name at compile time.
// Tests that could write to the model's file work on a copy from CopyOfExample instead of this
// path.
const QString kExample = QStringLiteral(VOST_EXAMPLES "/cantilever.model");

// Field by field, every field of the model that undo restores; the window's own fields (the
// click mode, the chosen map, the place of the origin, the file path, the run and recording
// flags) are the window's, not the model's.
void CompareModels(const ModelState& a, const ModelState& b) {
    // A failing QCOMPARE or QVERIFY returns from this helper, not from the test that called it.
    // The test is marked as failed but runs on, so the first failure reported is the one to look
    // at.
    QCOMPARE(a.areaWidth, b.areaWidth);
    QCOMPARE(a.elementSize, b.elementSize);
    QCOMPARE(a.domainDefined, b.domainDefined);
    QCOMPARE(a.domainXMin, b.domainXMin);
    QCOMPARE(a.domainXMax, b.domainXMax);
    QCOMPARE(a.domainYMin, b.domainYMin);
    QCOMPARE(a.domainYMax, b.domainYMax);
    QCOMPARE(a.rowCount, b.rowCount);
    QCOMPARE(a.colCount, b.colCount);
    QCOMPARE(a.nodeCount, b.nodeCount);
    QCOMPARE(a.elementCount, b.elementCount);
    // The arrays are compared as a whole through QVERIFY, so a failure names the field but prints
    // no values. The scalars go through QCOMPARE, which shows both sides.
    QVERIFY(a.cellState == b.cellState);
    QVERIFY(a.cellPotential == b.cellPotential);
    QVERIFY(a.cellStress == b.cellStress);
    QVERIFY(a.cellUnheld == b.cellUnheld);
    QVERIFY(a.nodeXY == b.nodeXY);
    QVERIFY(a.elementNode == b.elementNode);
    QVERIFY(a.nodeFix == b.nodeFix);
    QVERIFY(a.nodeLoad == b.nodeLoad);
    QVERIFY(a.nodeActive == b.nodeActive);
    QVERIFY(a.nodeDof == b.nodeDof);
    QVERIFY(a.elementDof == b.elementDof);
    QCOMPARE(a.dofCount, b.dofCount);
    QVERIFY(a.nodeDisp == b.nodeDisp);
    QCOMPARE(a.youngModulus, b.youngModulus);
    QCOMPARE(a.thickness, b.thickness);
    QCOMPARE(a.poissonRatio, b.poissonRatio);
    QCOMPARE(a.loadX, b.loadX);
    QCOMPARE(a.loadY, b.loadY);
    QCOMPARE(a.stressTarget, b.stressTarget);
    QCOMPARE(a.epsilon, b.epsilon);
    QCOMPARE(a.lambda, b.lambda);
    QCOMPARE(a.potentialIncrement, b.potentialIncrement);
    QCOMPARE(a.stepCount, b.stepCount);
    QCOMPARE(a.stressMax, b.stressMax);
    QCOMPARE(a.stressMin, b.stressMin);
    QCOMPARE(a.stressAvg, b.stressAvg);
    QCOMPARE(a.volume, b.volume);
    QVERIFY(a.elementStiffness == b.elementStiffness);
    // Whatever field is added later: all of them, the window's own set alike.
    ModelState like = b;
    // The copy of b takes the window's own fields from a, so the final comparison can fail only on
    // the remaining ones. A new field that belongs to the window rather than the model needs a
    // line here, or the undo tests fail as soon as it differs.
    like.mouseMode = a.mouseMode;
    like.clickStage = a.clickStage;
    like.pickCol1 = a.pickCol1;
    like.pickRow1 = a.pickRow1;
    like.pickCol2 = a.pickCol2;
    like.pickRow2 = a.pickRow2;
    like.setupPreviousXMin = a.setupPreviousXMin;
    like.setupPreviousYMin = a.setupPreviousYMin;
    like.imageMode = a.imageMode;
    like.areaHeight = a.areaHeight;
    like.originX = a.originX;
    like.originY = a.originY;
    like.originRatioX = a.originRatioX;
    like.originRatioY = a.originRatioY;
    like.autoRun = a.autoRun;
    like.historyOn = a.historyOn;
    // Because the path is levelled here, a wrong file path passes CompareModels. Tests that care
    // about it compare modelFilePath themselves, as undoneFileReadGivesBackItsFile does.
    like.modelFilePath = a.modelFilePath;
    like.system = a.system;
    QVERIFY(a == like);
}

using Step = std::function<void(MainWindowDriver&)>;

// These four functions are building blocks for the cases below. Each can stand as a starting state
// or as the change itself: Domain is the change of the first case and the setup of the second.
void Cantilever(MainWindowDriver& d) {
    d.BuildCantilever();
}
void Analysed(MainWindowDriver& d) {
    d.BuildCantilever();
    d.action("mnuStressAnalysis")->trigger();
}
void Domain(MainWindowDriver& d) {
    d.SetupDomain(0, 0, 800, 400);
}
// The 800 x 400 domain has 8 columns and 4 rows of 100 mm cells. The clicks at (50, 50) and (750,
// 350) are the centres of two opposite corner cells, so the rectangle between them fills the whole
// domain.
void Filled(MainWindowDriver& d) {
    d.SetupDomain(0, 0, 800, 400);
    d.EditCells("optAddElements", 50, 50, 750, 350);
}

// One kind of change: the state it starts from and the change itself.
struct ChangeCase {
    const char* name;
    // An empty setup means the change starts from the window as init() leaves it. The test checks
    // for that before calling it, since calling an empty std::function throws.
    Step setup;
    Step change;
    // False for the changes that also alter the width of the view. The canvas picture is then left
    // out of the comparison, while the model and the rest of what is shown are still checked.
    bool sameView = true;  // the width stays
};

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. The data function and the test address it by the same index, so a new kind of change
// needs only a new entry here.
const std::vector<ChangeCase>& ChangeCases() {
    static const std::vector<ChangeCase> cases = {
        {"domain setup", nullptr, Domain},
        {"design cells", Domain,
         [](MainWindowDriver& d) { d.EditCells("optAddElements", 50, 50, 750, 350); }},
        {"non-design cells", Filled,
         [](MainWindowDriver& d) { d.EditCells("optAddNonDesignElements", 650, 150, 750, 250); }},
        {"cells emptied", Filled,
         [](MainWindowDriver& d) { d.EditCells("optRemoveElements", 150, 150, 350, 250); }},
        {"cells out of the domain", Filled,
         [](MainWindowDriver& d) { d.EditCells("optDeleteDesignDomain", 350, 50, 450, 150); }},
        {"supports",
         [](MainWindowDriver& d) {
             // Choosing the kind of support belongs to the setup, because choosing a mode is not a
             // change of the model. The change under test is the single click on the middle of the
             // left edge.
             Filled(d);
             d.ConfirmDialog("mnuFreedom", "optFixXY");
         },
         [](MainWindowDriver& d) { d.Click(0, 200); }},
        {"load components", Filled,
         [](MainWindowDriver& d) {
             // With optLoadOff the dialog changes the load components and no node is clicked. The
             // values must differ from those already in the model, since the test requires the
             // change to alter it.
             d.ConfirmDialog(
                 "mnuAppliedLoad", "optLoadOff",
                 {{"txtLoadX", QStringLiteral("5")}, {"txtLoadY", QStringLiteral("-7")}});
         }},
        {"loads",
         [](MainWindowDriver& d) {
             // The load values are entered in the setup, so that the entry being tested holds
             // nothing but the load placed by the click at (800, 200), the middle of the right
             // edge.
             Filled(d);
             d.ConfirmDialog(
                 "mnuAppliedLoad", "optLoadOn",
                 {{"txtLoadX", QStringLiteral("0")}, {"txtLoadY", QStringLiteral("-9")}});
         },
         [](MainWindowDriver& d) { d.Click(800, 200); }},
        {"material", Filled,
         [](MainWindowDriver& d) {
             d.ConfirmDialog("mnuMaterial", nullptr,
                             {{"txtEmod", QStringLiteral("70000")},
                              {"txtThickness", QStringLiteral("2")},
                              {"txtPoison", QStringLiteral("0.25")}});
         }},
        {"optimisation parameters", Analysed,
         [](MainWindowDriver& d) {
             d.ConfirmDialog("mnuDrivingParameter", nullptr,
                             {{"txtDpStress", QStringLiteral("50")},
                              {"txtDpEpsilon", QStringLiteral("3")},
                              {"txtDpLambda", QStringLiteral("0.2")}});
         }},
        {"width and element size", Filled,
         [](MainWindowDriver& d) {
             d.ConfirmDialog(
                 "mnuWidth", nullptr,
                 {{"txtWidth", QStringLiteral("3000")}, {"txtUnitGrid", QStringLiteral("50")}});
         },
         false},
        {"clear model", Analysed, [](MainWindowDriver& d) { d.action("mnuClear")->trigger(); }},
        {"file read", Analysed,
         [](MainWindowDriver& d) { QVERIFY(d.window->OpenModelFile(kExample)); }, false},
        {"analysis", Cantilever,
         [](MainWindowDriver& d) { d.action("mnuStressAnalysis")->trigger(); }},
        {"single step", Analysed, [](MainWindowDriver& d) { d.window->Optimization(); }},
        {"automatic run", Analysed,
         [](MainWindowDriver& d) {
             // The run is stopped after StepsReach has confirmed step 3, so the test's demand for
             // exactly one new entry means that several steps are folded into one. Stopping is
             // part of the change, because the entry has to be complete before the stack is
             // counted.
             d.window->StartAutomatic();
             QVERIFY(StepsReach(d.model(), 3));
             d.window->StopAutomatic(frmMain::StopReport::Tell);
         }},
    };
    return cases;
}

// What the window shows besides the model.
struct Shown {
    // The pictures are held by value. QImage shares its pixels between copies until one of them is
    // written to, so a later redraw of the window leaves the picture taken earlier as it was.
    QImage canvas;
    QImage colorBar;
    bool optimization;
    bool history;
    QString status;
};

Shown WhatIsShown(MainWindowDriver& d) {
    // The values are matched to the members of Shown by position. The two flags are both bool, so
    // swapping them would compile and go unnoticed here.
    return Shown{d.window->canvasSurface().image(), d.window->colorBarSurface().image(),
                 d.action("mnuOptimization")->isEnabled(), d.action("mnuHistory")->isEnabled(),
                 d.StatusText()};
}

// A change of width lays the view out again from the origin as it is now, which every redraw
// refines by a rounding: the canvas may then be a pixel off the one before.
void CompareShown(const Shown& a, const Shown& b, bool sameView) {
    if (sameView)
        QVERIFY(a.canvas == b.canvas);
    // These are compared even when the width has changed: the colour bar, the two menu states and
    // the status text do not depend on how the canvas is laid out.
    QVERIFY(a.colorBar == b.colorBar);
    QCOMPARE(a.optimization, b.optimization);
    QCOMPARE(a.history, b.history);
    QCOMPARE(a.status, b.status);
}

// The caller owns the returned object. Drop puts it into a unique_ptr, as the drag and drop events
// only point to it and do not delete it.
QMimeData* UrlsOf(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// Drags the files over the window and drops them; returns whether the window took the drag.
bool Drop(QWidget* window, const QStringList& paths) {
    std::unique_ptr<QMimeData> data(UrlsOf(paths));
    const QPoint at(200, 200);
    // A drag event starts out ignored, so isAccepted() turns true only if the window took it.
    // sendEvent delivers it at once, which is why the result can be read on the next line.
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    if (!enter.isAccepted())
        return false;
    // The drop is sent only after an accepted enter, as in a real drag. Both events use the same
    // mime data, which therefore has to outlive them both.
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    return drop.isAccepted();
}

}  // namespace

// init() and cleanup() run around each test function and each data row, so a row starts with a new
// window, an empty undo stack and an empty recent list. The folder dir_ is shared by all rows and
// keeps their files until the test object is destroyed. A row that depends on a file being absent
// has to remove it first.
class TestDesktop : public QObject, public CapturedWindowFixture {
    Q_OBJECT

    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // A copy of the example in the test folder, so that saving into it harms nothing.
    QString CopyOfExample(const QString& name) const {
        // QFile::copy does not overwrite and returns false if the target exists. Rows of one test
        // ask for the same name, so the copy of the row before has to go first. Failure ends the
        // program through qFatal, since QVERIFY contains a bare return and cannot be used in a
        // function that returns a value.
        QFile::remove(Path(name));
        if (!QFile::copy(kExample, Path(name)))
            qFatal("cannot copy the example");
        // The copy takes over the permissions of its source. If the examples are read-only, a test
        // that saves into the copy would fail without this.
        QFile(Path(name)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return Path(name);
    }
    // The window is looked up through the driver at each call instead of being stored, because
    // recentListKeepsTheLastFiles closes the window and opens another one in the middle of the
    // test.
    frmMain& window() { return *driver->window; }
    QUndoStack& stack() { return *window().undoStack(); }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QDir::setCurrent(dir_.path());  // History.tmp goes there
    }
    // The window is open before the settings file is redirected and emptied, so its menu has to be
    // refreshed afterwards to match the empty list. Without the redirect the tests would read and
    // write the list of whoever runs them.
    void init() {
        OpenWindow();
        RecentFiles::SetSettingsFile(Path(QStringLiteral("recent.ini")));
        QFile::remove(Path(QStringLiteral("recent.ini")));
        window().RefreshRecentMenu();
    }
    void cleanup() { CloseWindow(); }

    // The shortcuts are compared with Qt's standard keys, not with fixed letters, because these
    // differ between platforms. The captions carry the name of the entry that would be undone or
    // redone, so they must follow each step on the stack.
    void editMenuHasTheStandardShortcuts() {
        QCOMPARE(driver->action("mnuUndo")->shortcut(), QKeySequence(QKeySequence::Undo));
        QCOMPARE(driver->action("mnuRedo")->shortcut(), QKeySequence(QKeySequence::Redo));
        QVERIFY(!driver->action("mnuUndo")->isEnabled());
        driver->ConfirmDialog("mnuMaterial", nullptr, {{"txtEmod", QStringLiteral("1000")}});
        QVERIFY(driver->action("mnuUndo")->isEnabled());
        QCOMPARE(driver->action("mnuUndo")->text(), QStringLiteral("Undo Design Property"));
        driver->action("mnuUndo")->trigger();
        QCOMPARE(driver->action("mnuRedo")->text(), QStringLiteral("Redo Design Property"));
        QCOMPARE(driver->model().youngModulus, 210000.0);
    }

    // The row carries an index and not the case itself, since a test column needs a type known to
    // Qt's meta-type system. The name of the case labels the row in the report.
    void undoAndRedoEachKindOfChange_data() {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < ChangeCases().size(); ++i)
            QTest::newRow(ChangeCases()[i].name) << static_cast<int>(i);
    }
    void undoAndRedoEachKindOfChange() {
        QFETCH(int, index);
        const ChangeCase& c = ChangeCases()[static_cast<std::size_t>(index)];
        if (c.setup)
            c.setup(*driver);
        // The entries are counted after the setup, which may have pushed several of its own.
        // Filled, for example, pushes one for the domain and one for the cells.
        const int entries = stack().count();
        const ModelState before = driver->model();
        const Shown shownBefore = WhatIsShown(*driver);

        c.change(*driver);
        QCOMPARE(stack().count(), entries + 1);  // one change, one entry
        const ModelState after = driver->model();
        const Shown shownAfter = WhatIsShown(*driver);
        // Without this check a case whose change did nothing to the model would pass the
        // comparisons after undo and redo without testing anything.
        QVERIFY(!(after == before));

        driver->action("mnuUndo")->trigger();
        CompareModels(driver->model(), before);
        CompareShown(WhatIsShown(*driver), shownBefore, c.sameView);

        // Redo is compared with the state recorded right after the change, results included. An
        // entry that restored the inputs but lost the stresses would fail here.
        driver->action("mnuRedo")->trigger();
        CompareModels(driver->model(), after);
        CompareShown(WhatIsShown(*driver), shownAfter, c.sameView);
        QVERIFY(capture->messages.empty());
    }

    // Undo and redo during a run: the run ends first and is one entry, then goes.
    void undoDuringARunEndsTheRunAndTakesItBack() {
        // The stack holds the analysis below the run. One undo must stop the timer, close the
        // run's entry and take it back, which leaves "FEA" as the next to undo and "Automatic run"
        // as the next to redo.
        Analysed(*driver);
        const ModelState before = driver->model();
        window().StartAutomatic();
        QVERIFY(StepsReach(driver->model(), 2));
        driver->action("mnuUndo")->trigger();
        QCOMPARE(driver->model().autoRun, kFalse);
        QCOMPARE(window().TimerInterval(), 0);
        CompareModels(driver->model(), before);
        QCOMPARE(stack().undoText(), QStringLiteral("FEA"));
        QCOMPARE(stack().redoText(), QStringLiteral("Automatic run"));
    }

    // A command given while a run goes on is part of the run's entry, not one named after it.
    void commandsDuringARunBelongToTheRun() {
        Analysed(*driver);
        const int entries = stack().count();
        window().StartAutomatic();
        QVERIFY(StepsReach(driver->model(), 2));
        // The picture is copied between steps 2 and 4, so the run has to go on after the command.
        // If the command closed the run's entry, the stack would grow by more than one or the top
        // entry would bear another name.
        driver->action("mnuImageCopy")->trigger();
        QVERIFY(StepsReach(driver->model(), 4));
        window().StopAutomatic(frmMain::StopReport::Quiet);
        QCOMPARE(stack().count(), entries + 1);
        QCOMPARE(stack().undoText(), QStringLiteral("Automatic run"));
    }

    // An undone file read gives back the file the model came from, so that a later save
    // cannot write one model's content into the other model's file.
    void undoneFileReadGivesBackItsFile() {
        const QString first = QStringLiteral(VOST_EXAMPLES "/cantilever.model");
        const QString second = QStringLiteral(VOST_EXAMPLES "/plate-with-hole.model");
        QVERIFY(window().OpenModelFile(first));
        QVERIFY(window().OpenModelFile(second));
        // Two different files are read one after the other, so the path after undo and redo shows
        // which of them the model belongs to.
        driver->action("mnuUndo")->trigger();
        QCOMPARE(QString::fromStdString(driver->model().modelFilePath), first);
        driver->action("mnuRedo")->trigger();
        QCOMPARE(QString::fromStdString(driver->model().modelFilePath), second);
    }

    // Undoing an analysis leaves no results to run on: the run control closes.
    void undoneAnalysisTakesTheOptimisationAway() {
        Analysed(*driver);
        driver->action("mnuOptimization")->trigger();
        QVERIFY(window().findChild<QDialog*>(QStringLiteral("frmOptimization")) != nullptr);
        driver->action("mnuUndo")->trigger();
        QVERIFY(!driver->action("mnuOptimization")->isEnabled());
        // The run control need not be gone when the undo returns. QTRY_VERIFY keeps processing
        // events until it has disappeared or the time is up.
        QTRY_VERIFY(window().findChild<QDialog*>(QStringLiteral("frmOptimization")) == nullptr);
    }

    // The rules of automatic runs are the window's, but a change of them is taken back too.
    void stoppingRulesAreUndone() {
        // The rules are read from the window because ModelState comparisons do not cover them
        // here. Ticking the step budget is enough to change them: after OK the optional has a
        // value, and undo has to bring back the earlier rules as a whole.
        Analysed(*driver);
        const StoppingRules before = window().stoppingRules();
        const int entries = stack().count();
        QVERIFY(driver->WithDialog("mnuStoppingRules", [](QDialog* dialog) {
            MainWindowDriver::Child<QCheckBox>(dialog, "chkStepBudget")->setChecked(true);
            MainWindowDriver::Child<QPushButton>(dialog, "cmdOK")->click();
        }));
        const StoppingRules after = window().stoppingRules();
        QVERIFY(after.stepBudget.has_value());
        QCOMPARE(stack().count(), entries + 1);
        driver->action("mnuUndo")->trigger();
        QVERIFY(window().stoppingRules() == before);
        driver->action("mnuRedo")->trigger();
        QVERIFY(window().stoppingRules() == after);
    }

    // The chart shows the course that led to the model shown, not the steps taken back.
    void convergenceChartFollowsUndo() {
        // The analysis gives the first point and each step adds one, so three steps make 4. Undo
        // leads to 3, then two more to 1, and undoing the analysis to 0. Two redos bring back the
        // analysis and the first step, which makes 2.
        Analysed(*driver);
        for (int i = 0; i < 3; ++i)
            window().Optimization();
        QCOMPARE(window().convergence().size(), std::size_t{4});
        driver->action("mnuUndo")->trigger();
        QCOMPARE(window().convergence().size(), std::size_t{3});
        driver->action("mnuUndo")->trigger();
        driver->action("mnuUndo")->trigger();
        QCOMPARE(window().convergence().size(), std::size_t{1});
        driver->action("mnuUndo")->trigger();  // the analysis
        QCOMPARE(window().convergence().size(), std::size_t{0});
        driver->action("mnuRedo")->trigger();
        driver->action("mnuRedo")->trigger();
        QCOMPARE(window().convergence().size(), std::size_t{2});
    }

    void historyIsBounded() {
        Filled(*driver);
        // The value entered is the loop counter, so it tells which entry set it. With a limit of
        // L, the entries for 6 to L + 5 remain and those of the setup and of 1 to 5 have dropped
        // off. Undoing the entry for 6 gives back 5.
        for (int i = 1; i <= frmMain::kUndoLimit + 5; ++i) {
            driver->ConfirmDialog("mnuMaterial", nullptr, {{"txtEmod", QString::number(i)}});
        }
        QCOMPARE(stack().count(), frmMain::kUndoLimit);
        while (stack().canUndo())
            driver->action("mnuUndo")->trigger();
        QCOMPARE(driver->model().youngModulus, 5.0);  // the oldest five are gone
    }

    // The steps below touch only what CompareModels counts as the window's own, such as the click
    // mode, the picked corner and the origin, or they touch nothing. An entry for any of them
    // would give the user an undo with no visible effect on the model.
    void nothingChangedMakesNoEntry() {
        Filled(*driver);
        const int entries = stack().count();
        driver->ConfirmDialog("mnuShape", "optAddElements");  // a mode is no change
        driver->Click(150, 150);                              // the first corner is none yet
        driver->WithDialog("mnuMaterial", [](QDialog*) {});   // cancelled
        driver->action("mnuMoveOrigin")->trigger();
        driver->Click(100, 100);  // the view is the window's
        driver->action("mnuImageCopy")->trigger();
        QCOMPARE(stack().count(), entries);
    }

    // windowTitle() returns the text with its "[*]" placeholder, not the mark that Qt draws in its
    // place. The title is therefore expected with the placeholder when there are unsaved changes
    // and without it when there are none.
    void titleShowsUnsavedChanges() {
        QCOMPARE(window().windowTitle(), QString::fromUtf8(kMainTitle));
        QVERIFY(!window().isWindowModified());
        Filled(*driver);
        QVERIFY(window().isWindowModified());
        QCOMPARE(window().windowTitle(), QString::fromUtf8(kMainTitle) + QStringLiteral("[*]"));
        // Undoing everything leads back to the state that counts as saved, so the mark has to be
        // worked out from the model and not merely set by each change.
        while (stack().canUndo())
            driver->action("mnuUndo")->trigger();
        QVERIFY(!window().isWindowModified());  // back to what was last saved
        QCOMPARE(window().windowTitle(), QString::fromUtf8(kMainTitle));

        QVERIFY(window().OpenModelFile(CopyOfExample(QStringLiteral("title.model"))));
        QCOMPARE(window().windowTitle(), QString::fromUtf8(kOpenedTitle));
        QVERIFY(!window().isWindowModified());
        driver->action("mnuStressAnalysis")->trigger();
        QVERIFY(!window().isWindowModified());  // results are not what a file holds
        driver->ConfirmDialog("mnuMaterial", nullptr, {{"txtPoison", QStringLiteral("0.2")}});
        QVERIFY(window().isWindowModified());
        QCOMPARE(window().windowTitle(), QString::fromUtf8(kOpenedTitle) + QStringLiteral("[*]"));
    }

    // Three commands that could lose a model are given while nothing is unsaved: clearing the
    // empty window, opening another file after an analysis, and closing. The Open dialog must
    // appear directly, which WithDialog confirms by returning true.
    void noQuestionWhenNothingChanged() {
        driver->action("mnuClear")->trigger();
        QVERIFY(window().OpenModelFile(CopyOfExample(QStringLiteral("same.model"))));
        driver->action("mnuStressAnalysis")->trigger();  // results are not what a file holds
        QVERIFY(driver->WithDialog("mnuOpen", [](QDialog*) {}));
        QVERIFY(capture->questions.empty());
        QVERIFY(window().close());
        QVERIFY(capture->questions.empty());
    }

    // Each command that sets the model aside, with each answer. The model came from a file,
    // so Save writes that file.
    void questionBeforeUnsavedChangesAreLost_data() {
        // Four commands and three answers make twelve rows, named like "clear, discard". The
        // answer travels as an int so that the enum needs no registration as a meta type.
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        for (const char* command : {"exit", "close", "clear", "open"}) {
            for (auto [name, answer] :
                 {std::pair{"save", SaveChoice::Save}, std::pair{"discard", SaveChoice::Discard},
                  std::pair{"cancel", SaveChoice::Cancel}}) {
                QTest::addRow("%s, %s", command, name)
                    << QString::fromLatin1(command) << static_cast<int>(answer);
            }
        }
    }
    void questionBeforeUnsavedChangesAreLost() {
        QFETCH(QString, command);
        QFETCH(int, answer);
        const QString file = CopyOfExample(QStringLiteral("asked.model"));
        QVERIFY(window().OpenModelFile(file));
        // The analysis alone would not count as an unsaved change; the new modulus after it does.
        // The results and the running history are there to show that Cancel leaves them untouched.
        driver->action("mnuStressAnalysis")->trigger();
        driver->action("mnuHistory")->trigger();
        driver->ConfirmDialog("mnuMaterial", nullptr, {{"txtEmod", QStringLiteral("70000")}});
        const ModelState changed = driver->model();
        const QByteArray onDisk = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        capture->answer = static_cast<SaveChoice>(answer);

        // Each command shows in its own way that it went ahead: Exit by hiding the window, close()
        // by its return value, Clear by an empty mesh and Open by its dialog appearing.
        bool proceeded = false;
        if (command == QLatin1String("exit")) {
            driver->action("mnuExit")->trigger();
            proceeded = !window().isVisible();
        } else if (command == QLatin1String("close")) {
            proceeded = window().close();
        } else if (command == QLatin1String("clear")) {
            driver->action("mnuClear")->trigger();
            proceeded = driver->model().rowCount == 0;
        } else {
            proceeded = driver->WithDialog("mnuOpen", [](QDialog*) {});
        }

        QCOMPARE(capture->questions.size(), std::size_t{1});
        QCOMPARE(capture->questions[0].title, std::string("警告"));
        QCOMPARE(capture->questions[0].text,
                 std::string("モデルが変更されています。\n変更を保存しますか？"));
        const bool cancelled = static_cast<SaveChoice>(answer) == SaveChoice::Cancel;
        QCOMPARE(proceeded, !cancelled);
        if (cancelled) {
            // This compares complete models, the window's fields included, because a cancelled
            // command must leave everything as it was.
            QVERIFY(driver->model() == changed);  // the history still records, too
            QCOMPARE(driver->model().historyOn, kTrue);
            QVERIFY(window().isWindowModified());
        }
        // The file is read back into a separate model, so the check does not rely on what the
        // window believes it saved. It holds 70000 after Save and the example's 210000 otherwise.
        ModelState stored;
        QVERIFY(!ReadModelFile(stored, file.toStdString()));
        const bool saved = static_cast<SaveChoice>(answer) == SaveChoice::Save;
        QCOMPARE(stored.youngModulus, saved ? 70000.0 : 210000.0);
        // The bytes are compared too, since a file rewritten without being asked could still
        // contain the old modulus.
        if (!saved) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), onDisk);
        }
        QVERIFY(capture->messages.empty());
        QFile::remove(QStringLiteral("History.tmp"));
    }

    // The box itself, without the test's answer: Japanese buttons, the exclamation icon, and
    // Escape cancels.
    void questionBoxAsksInJapanese() {
        Filled(*driver);
        // An empty hook lets the real message box appear instead of the captured answer. The
        // previous hook is put back further down, before the checks, so that a failing one cannot
        // leave it out.
        const QuestionHook previous = SetQuestionHook({});
        QString title;
        QStringList buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The box blocks inside trigger() until it is answered, so the inspection has to be
        // scheduled beforehand and runs in the box's own event loop. If no box is up, the
        // variables stay empty and the comparisons below fail.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            title = box->windowTitle();
            icon = box->icon();
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        driver->action("mnuClear")->trigger();
        SetQuestionHook(previous);
        QCOMPARE(title, QStringLiteral("警告"));
        QCOMPARE(icon, QMessageBox::Warning);
        // The order of the buttons depends on the platform's style, so both lists are sorted
        // before they are compared.
        buttons.sort();
        QStringList expected{QStringLiteral("保存する"), QStringLiteral("保存しない"),
                             QStringLiteral("キャンセル")};
        expected.sort();
        QCOMPARE(buttons, expected);
        QCOMPARE(driver->model().rowCount, Integer{4});  // cancelled: nothing cleared
    }

    // A model that never was in a file is saved through the Save dialog; cancelling that
    // dialog cancels the command as well.
    void saveOfANewModelGoesThroughTheSaveDialog_data() {
        QTest::addColumn<bool>("saveInDialog");
        QTest::newRow("saved") << true;
        QTest::newRow("dialog cancelled") << false;
    }
    void saveOfANewModelGoesThroughTheSaveDialog() {
        QFETCH(bool, saveInDialog);
        Filled(*driver);
        capture->answer = SaveChoice::Save;
        const QString name = QStringLiteral("new.model");
        // Both rows use the same folder and name. Without this the file saved by the first row
        // would still be there when the second one expects none.
        QFile::remove(Path(name));
        const bool shown = driver->WithDialog("mnuClear", [&](QDialog* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("frmSave"));
            // Returning without a click leaves the dialog unconfirmed, which counts as cancelling
            // it. Then no file may exist and the model must still have its cells.
            if (!saveInDialog)
                return;
            QVERIFY(qobject_cast<frmFileDialog*>(dialog)->setDirPath(dir_.path()));
            MainWindowDriver::Type(MainWindowDriver::Child<QLineEdit>(dialog, "txtFileName"), name);
            MainWindowDriver::Child<QPushButton>(dialog, "cmdSave")->click();
        });
        QVERIFY(shown);
        QCOMPARE(QFile::exists(Path(name)), saveInDialog);
        QCOMPARE(driver->model().rowCount == 0, saveInDialog);  // cleared only once saved
    }

    // Saving resets the modified mark, so the Clear that follows asks nothing. The saved file also
    // goes to the front of the recent list; value(0) gives an empty string for an empty list, so a
    // missing entry fails the comparison instead of stopping the program.
    void saveMarksTheModelUnchanged() {
        Filled(*driver);
        QVERIFY(window().isWindowModified());
        QVERIFY(driver->WithDialog("mnuSave", [&](QDialog* dialog) {
            QVERIFY(qobject_cast<frmFileDialog*>(dialog)->setDirPath(dir_.path()));
            MainWindowDriver::Type(MainWindowDriver::Child<QLineEdit>(dialog, "txtFileName"),
                                   QStringLiteral("saved.model"));
            MainWindowDriver::Child<QPushButton>(dialog, "cmdSave")->click();
        }));
        QVERIFY(!window().isWindowModified());
        driver->action("mnuClear")->trigger();
        QVERIFY(capture->questions.empty());
        QCOMPARE(RecentFiles::Load().value(0), Path(QStringLiteral("saved.model")));
    }

    // Clear Model starts a new model: it belongs to no file, so saving it never writes over
    // the file read before, and while it stays empty there is nothing to save.
    void clearedModelHasNoFile() {
        // The file's bytes are kept so that the end of the test can show that nothing wrote to it
        // after the model was cleared, even though Save was chosen.
        const QString file = CopyOfExample(QStringLiteral("cleared.model"));
        QVERIFY(window().OpenModelFile(file));
        const QByteArray onDisk = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        driver->action("mnuClear")->trigger();
        QVERIFY(driver->model().modelFilePath.empty());
        QVERIFY(!window().isWindowModified());
        QVERIFY(!window().windowTitle().contains(QStringLiteral("[*]")));
        QVERIFY(!window().ModelChangedSinceSaved());

        Filled(*driver);
        QVERIFY(window().isWindowModified());
        capture->answer = SaveChoice::Save;
        bool askedForAFile = false;
        // The question is answered by the hook, so the first real dialog is the one that asks for
        // a file name. Rejecting it from the timer lets close() return; the flag records that it
        // was indeed the Save dialog.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            askedForAFile = dialog != nullptr && dialog->objectName() == QStringLiteral("frmSave");
            if (dialog != nullptr)
                dialog->reject();
        });
        QVERIFY(!window().close());  // the Save dialog was cancelled: the window stays
        QVERIFY(askedForAFile);
        QCOMPARE(capture->questions.size(), std::size_t{1});
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), onDisk);
    }

    // What main() does with its argument.
    void fileArgumentOpensTheModel() {
        // The same file is read directly and serves as the expected model, which shows that
        // opening it in the window adds nothing of its own. The path is checked separately, as
        // CompareModels leaves it out.
        QVERIFY(window().OpenModelFile(kExample));
        ModelState expected;
        QVERIFY(!ReadModelFile(expected, kExample.toStdString()));
        CompareModels(driver->model(), expected);
        QCOMPARE(driver->model().modelFilePath, kExample.toStdString());
        QCOMPARE(window().windowTitle(), QString::fromUtf8(kOpenedTitle));
        QVERIFY(capture->messages.empty());
    }

    void unreadableFileArgumentLeavesAnEmptyWindow_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/none.model");
        QTest::newRow("damaged") << QStringLiteral(VOST_TEST_DATA "/damaged.model");
        QTest::newRow("folder") << QStringLiteral(VOST_TEST_DATA);
    }
    void unreadableFileArgumentLeavesAnEmptyWindow() {
        QFETCH(QString, file);
        // The model is recorded before the attempt, because a damaged file may fail after part of
        // it has been read. No trace may remain: no changed field, no entry on the stack and none
        // in the recent list.
        const ModelState start = driver->model();
        QVERIFY(!window().OpenModelFile(file));
        QCOMPARE(capture->messages.size(), std::size_t{1});
        QCOMPARE(capture->messages[0].title, std::string("データ読込"));
        CompareModels(driver->model(), start);
        QCOMPARE(window().windowTitle(), QString::fromUtf8(kMainTitle));
        QCOMPARE(stack().count(), 0);
        QVERIFY(RecentFiles::Load().isEmpty());
    }

    void dropOpensAModelFile_data() {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opens");
        // The answer in this row is Cancel on purpose. If the window asked although nothing had
        // changed, the file would not open and the row would fail.
        QTest::newRow("nothing changed") << false << int(SaveChoice::Cancel) << true;
        QTest::newRow("changes discarded") << true << int(SaveChoice::Discard) << true;
        QTest::newRow("cancelled") << true << int(SaveChoice::Cancel) << false;
    }
    void dropOpensAModelFile() {
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, opens);
        if (changed)
            Filled(*driver);
        const ModelState before = driver->model();
        capture->answer = static_cast<SaveChoice>(answer);
        // The model file is the second of the two paths, so the window has to look past a file it
        // cannot open. The drop is accepted in the cancelled row as well, since the question
        // decides about opening and not about taking the drag.
        QVERIFY(Drop(&window(), {Path(QStringLiteral("notes.txt")), kExample}));
        if (opens) {
            // The file may be opened after the drop event has returned, so the check is repeated
            // while events are processed.
            QTRY_COMPARE(driver->model().modelFilePath, kExample.toStdString());
            QCOMPARE(window().windowTitle(), QString::fromUtf8(kOpenedTitle));
        } else {
            // Time is given for an opening that should not happen. Comparing at once could pass
            // merely because the window had not yet got round to it.
            QTest::qWait(20);
            CompareModels(driver->model(), before);
        }
        QCOMPARE(capture->questions.size(), std::size_t{changed ? 1U : 0U});
    }

    // Neither a file of another kind nor an empty list of files may be taken. Drop returns false
    // as soon as the enter event is refused.
    void dropOfOtherFilesIsRefused() {
        QVERIFY(!Drop(&window(), {Path(QStringLiteral("notes.txt"))}));
        QVERIFY(!Drop(&window(), {}));
    }

    void recentListKeepsTheLastFiles() {
        // This makes sure that the list under test lies in the test folder before anything is
        // added to it.
        QVERIFY(RecentFiles::SettingsFile().startsWith(dir_.path()));
        auto* recent = window().findChild<QMenu*>(QStringLiteral("mnuRecent"));
        QVERIFY(!recent->menuAction()->isEnabled());
        QStringList files;
        // The list holds five files and six are opened, so r1 drops off and r6 to r2 remain.
        // Opening files[2], which is r3, once more moves it to the front without a second entry:
        // r3, r6, r5, r4, r2.
        for (int i = 1; i <= RecentFiles::kMaxEntries + 1; ++i) {
            files << CopyOfExample(QStringLiteral("r%1.model").arg(i));
            QVERIFY(window().OpenModelFile(files.last()));
        }
        QVERIFY(window().OpenModelFile(files[2]));  // again: to the front, once
        QStringList captions;
        for (QAction* entry : recent->actions())
            captions << entry->text();
        QCOMPARE(captions, QStringList({"&1 r3.model", "&2 r6.model", "&3 r5.model", "&4 r4.model",
                                        "&5 r2.model"}));

        // The list outlives the window.
        CloseWindow();
        // OpenWindow is called directly and not through init(), which would delete the stored
        // list. The menu has to be looked up again because the earlier one belonged to the closed
        // window.
        OpenWindow();
        recent = window().findChild<QMenu*>(QStringLiteral("mnuRecent"));
        QCOMPARE(recent->actions().size(), RecentFiles::kMaxEntries);
        // The second entry is r6, which is files[5]. Opening it moves it to the front, giving r6,
        // r3, r5, r4, r2, so the third entry used below is r5, or files[4].
        driver->action("mnuRecent2")->trigger();
        QCOMPARE(driver->model().modelFilePath, files[5].toStdString());

        // A file that went away: its message, and it leaves the list.
        QFile::remove(files[4]);
        driver->action("mnuRecent3")->trigger();
        QCOMPARE(capture->messages.size(), std::size_t{1});
        // The failed opening must leave the model that was open before, not an empty one. The menu
        // is then polled, since it may be rebuilt only after the action has returned.
        QCOMPARE(driver->model().modelFilePath, files[5].toStdString());
        QTRY_COMPARE(recent->actions().size(), RecentFiles::kMaxEntries - 1);
        QVERIFY(!RecentFiles::Load().contains(files[4]));
    }
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
