// The Open and Save dialogs on their own: the drive, directory and file lists, the path they
// build, and what a failed or a good read or write does to the model and the dialog.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <vector>

#include "image/QImageSurface.h"
#include "model/DomainSetup.h"
#include "model/ModelFile.h"
#include "model/ModelState.h"
#include "optimize/HistoryFile.h"
#include "ui/LayoutUnits.h"
#include "ui/MainWindowDriver.h"
#include "ui/MessageBox.h"
#include "ui/frmOpen.h"
#include "ui/frmOptimization.h"
#include "ui/frmSave.h"
#include "view/ModelDrawing.h"
#include "view/ViewGeometry.h"

using namespace vost;
using vost::testing::Child;
using vost::testing::MainWindowDriver;
using vost::testing::MessageCapture;
using vost::testing::StepsReach;

namespace {

// A 2 x 4 cell domain with every kind of cell, a support and a load, and parameters off their
// defaults, so that a round trip that loses any of them shows.
ModelState SampleModel() {
    // Each value is chosen to differ from what a file that dropped it would leave behind. The mesh
    // comes first, because the cell, support and load entries below are set on the grid that it
    // lays out.
    ModelState model;
    model.domainXMin = 0;
    model.domainYMin = 0;
    // A true result means the mesh was refused. Nothing after it would make sense then, so the
    // whole run aborts through qFatal instead of failing one test.
    if (GenerateMesh(model, 400, 200))
        qFatal("mesh refused");
    // The fill comes before the single cells, since it would overwrite them. Cells are addressed
    // from 1 as (row, column), so (2, 4) is the last cell of the 2 x 4 grid.
    model.cellState.fill(cell::kDesign);
    model.cellState(1, 1) = cell::kNonDesign;
    model.cellState(2, 4) = cell::kRemoved;
    model.cellState(2, 3) = cell::kEmpty;
    model.nodeFix(1, 1) = 1;
    model.nodeFix(1, 2) = 1;
    model.nodeFix(6, 1) = 1;
    // Negative and fractional, so a load that loses its sign or its decimals on the way through a
    // file is noticed.
    model.nodeLoad(10, 2) = -1234.5;
    model.youngModulus = 70000;
    model.poissonRatio = 0.33;
    model.thickness = 2.5;
    model.stressTarget = 85.5F;
    model.epsilon = 4;
    model.lambda = 0.15F;
    model.originRatioX = 0.3125F;
    return model;
}

// What a model file carries.
void CompareStored(const ModelState& a, const ModelState& b) {
    // A failing check returns from this helper only: the calling test is recorded as failed but
    // runs on. The sizes come first, so a wrong mesh is reported as such before the arrays are
    // compared.
    QCOMPARE(a.rowCount, b.rowCount);
    QCOMPARE(a.colCount, b.colCount);
    QCOMPARE(a.nodeCount, b.nodeCount);
    QCOMPARE(a.elementCount, b.elementCount);
    QCOMPARE(a.domainXMax, b.domainXMax);
    QCOMPARE(a.domainYMax, b.domainYMax);
    QVERIFY(a.cellState == b.cellState);
    QVERIFY(a.nodeXY == b.nodeXY);
    QVERIFY(a.elementNode == b.elementNode);
    QVERIFY(a.nodeFix == b.nodeFix);
    QVERIFY(a.nodeLoad == b.nodeLoad);
    // QCOMPARE compares floating-point values with Qt's relative tolerance, so last-digit rounding
    // passes here, while the arrays above must match exactly by their own operator.
    QCOMPARE(a.youngModulus, b.youngModulus);
    QCOMPARE(a.poissonRatio, b.poissonRatio);
    QCOMPARE(a.thickness, b.thickness);
    QCOMPARE(a.stressTarget, b.stressTarget);
    QCOMPARE(a.epsilon, b.epsilon);
    QCOMPARE(a.lambda, b.lambda);
    QCOMPARE(a.originRatioX, b.originRatioX);
}

// Returns the lines in list order with surrounding blanks removed, so that callers can compare
// plain names whatever indentation a line carries.
QStringList Items(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text().trimmed();
    return texts;
}

// Moves the directory list by activating (double-click or Enter) the line of `name`.
bool Enter(QListWidget* dirs, const QString& name) {
    // The first line with the name wins, and the lines of the path stand in the same list as the
    // subdirectories. The signal is emitted directly, so the dialog need not be shown.
    for (int i = 0; i < dirs->count(); ++i) {
        if (dirs->item(i)->text().trimmed() == name) {
            emit dirs->itemActivated(dirs->item(i));
            // Leaves at once, because the activation may have refilled the list, and neither the
            // item nor the count can be relied on after it.
            return true;
        }
    }
    // No such line: nothing was activated, and callers check this result so that a missing entry
    // fails the test at that point.
    return false;
}

}  // namespace

// Qt Test runs the slots in the order they are declared, and all of them share one directory on
// disk. The order matters: listsFollowTheDirectory expects exactly a.model and b.model, so it has
// to run before the tests that leave files such as round.model behind. A slot whose name ends in
// _data supplies the rows for the slot of the same name.
class TestFiles : public QObject {
    Q_OBJECT

  private:
    // Holds the messages and replace questions of the current test, and the answer given to such a
    // question. It is renewed for each test and each data row, so counts start from zero.
    std::unique_ptr<MessageCapture> capture_;
    // Deleted with its contents when the test object goes; cleanupTestCase has moved the working
    // directory out of it by then.
    QTemporaryDir dir_;
    QString oldCurrent_;

    // Gives the directory as QTemporaryDir spells it, which may run through a symbolic link. The
    // dialogs report a canonical directory, so comparisons with dirPath() canonicalise this path
    // first.
    QString Path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The subdirectories must exist before the loop, since opening sub/c.model for writing
        // does not create its directory.
        QDir(dir_.path()).mkdir(QStringLiteral("sub"));
        QDir(dir_.path()).mkdir(QStringLiteral("other"));
        // Opening for writing is enough to create the files, and all four stay empty. The lists
        // only need their names, and failedOpenKeepsModelAndDialog relies on a.model having no
        // content.
        for (const char* name : {"a.model", "b.model", "notes.txt", "sub/c.model"}) {
            QFile file(Path(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        oldCurrent_ = QDir::currentPath();
        // The dialogs start in the working directory and the tests type relative names, so this
        // has to happen before the first dialog is built.
        QDir::setCurrent(dir_.path());
    }
    void cleanupTestCase() { QDir::setCurrent(oldCurrent_); }
    void init() { capture_ = std::make_unique<MessageCapture>(); }
    // Drops the old capture before the next init. Without this, the assignment there would
    // construct the new capture while the old one still existed.
    void cleanup() { capture_.reset(); }

    void layout_data() {
        QTest::addColumn<bool>("open");
        QTest::newRow("open") << true;
        QTest::newRow("save") << false;
    }
    void layout() {
        QFETCH(bool, open);
        ModelState model;
        std::unique_ptr<frmFileDialog> dialog;
        // Both dialogs are held through their common base, so the checks below are written once
        // and only the title, the button and the height depend on the row.
        if (open) {
            dialog = std::make_unique<frmOpen>(model, nullptr);
        } else {
            dialog = std::make_unique<frmSave>(model);
        }
        QCOMPARE(dialog->windowTitle(), open ? QStringLiteral("Open Model") : "Save Model");
        // The lists are taller than the layout's 1140 and 1170 units, so the dialog too.
        const int extra = frmFileDialog::kListsExtraHeight;
        // The extra height is in layout units like the other numbers, so it is added before the
        // conversion and the sum is rounded once: 1710 + extra for Open, 1695 + extra for Save.
        QCOMPARE(dialog->size(),
                 QSize(UnitsToPixels(6000), UnitsToPixels((open ? 1710 : 1695) + extra)));
        QVERIFY(dialog->isModal());
        auto* action = Child<QPushButton>(dialog.get(), open ? "cmdOpen" : "cmdSave");
        QCOMPARE(action->text(), open ? QStringLiteral("Open") : "Save");
        QCOMPARE(action->geometry(), LayoutRect(4920, 120, 975, 375));
        QCOMPARE(Child<QPushButton>(dialog.get(), "cmdExit")->text(), QStringLiteral("Cancel"));
        QCOMPARE(Child<QComboBox>(dialog.get(), "Drive1")->geometry(),
                 LayoutRect(120, 120, 2295, 300));
        // Shown before the item and viewport rectangles are read, because Qt finishes laying out a
        // list only once it is needed on screen.
        dialog->show();
        auto* dirs = Child<QListWidget>(dialog.get(), "Dir1");
        QCOMPARE(dirs->geometry(), LayoutRect(120, 480, 2295, 1140 + extra));
        // Tall enough to move through: the path down to a folder and its subfolders show.
        QVERIFY(dirs->count() > 0);
        // Measured in rows of the current font instead of pixels: at least ten lines must fit
        // without scrolling.
        QVERIFY(dirs->viewport()->height() >= 10 * dirs->visualItemRect(dirs->item(0)).height());
        QCOMPARE(Child<QLineEdit>(dialog.get(), "txtFileName")->geometry(),
                 LayoutRect(2520, 120, 2292, 375));
        QCOMPARE(Child<QListWidget>(dialog.get(), "File1")->geometry(),
                 LayoutRect(2520, 480, 2295, 1170 + extra));
    }

    // Starts in the working directory: the path down to it, its subdirectories, its model
    // files only, an empty name; the drive list has the root first.
    void listsFollowTheDirectory() {
        ModelState model;
        frmOpen dialog(model, nullptr);
        auto* drives = Child<QComboBox>(&dialog, "Drive1");
        auto* dirs = Child<QListWidget>(&dialog, "Dir1");
        auto* files = Child<QListWidget>(&dialog, "File1");
        auto* name = Child<QLineEdit>(&dialog, "txtFileName");
        QCOMPARE(drives->itemText(0), QStringLiteral("/"));
        QCOMPARE(dialog.dirPath(), QDir(dir_.path()).canonicalPath());
        QVERIFY(name->text().isEmpty());
        QCOMPARE(Items(files), QStringList({"a.model", "b.model"}));
        const QStringList lines = Items(dirs);
        QCOMPARE(lines.first(), QStringLiteral("/"));
        QVERIFY(lines.contains("sub") && lines.contains("other"));
        // The selected line is the directory itself, not one of its subdirectories, so the list
        // marks where the dialog stands.
        QCOMPARE(dirs->currentItem()->text().trimmed(), QDir(dir_.path()).dirName());

        // The file list must follow in the same call, as the checks come straight after the signal
        // with no event loop in between.
        QVERIFY(Enter(dirs, "sub"));
        QCOMPARE(dialog.dirPath(), QDir(Path("sub")).canonicalPath());
        QCOMPARE(Items(files), QStringList({"c.model"}));

        // Back up through the path line of the parent.
        QVERIFY(Enter(dirs, QDir(dir_.path()).dirName()));
        QCOMPARE(Items(files), QStringList({"a.model", "b.model"}));

        // The click goes to the viewport, the child widget that receives a list's mouse events.
        // Index 1 is the second file, b.model, and a single click only fills the name box.
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                          files->visualItemRect(files->item(1)).center());
        QCOMPARE(name->text(), QStringLiteral("b.model"));
        QCOMPARE(QString::fromStdString(dialog.BuildPath()),
                 QDir(dir_.path()).canonicalPath() + QStringLiteral("/b.model"));

        // A typed absolute path is taken as it is.
        name->setText(Path("sub/c.model"));
        QCOMPARE(QString::fromStdString(dialog.BuildPath()), Path("sub/c.model"));
        // Back to a bare name, so that the last check shows it being joined to the new directory.
        name->setText(QStringLiteral("b.model"));

        // Choosing the root drive moves the directory list there.
        drives->setCurrentIndex(drives->count() > 1 ? 1 : 0);
        drives->setCurrentIndex(0);
        QCOMPARE(dialog.dirPath(), QStringLiteral("/"));
        // The root already ends in a slash, so joining must not add another: "/" and "b.model"
        // give "/b.model", not "//b.model".
        QCOMPARE(QString::fromStdString(dialog.BuildPath()), QStringLiteral("/b.model"));
    }

    // Open starts beside the last model file, Save in the working directory.
    void startingDirectory() {
        ModelState model;
        // Only the directory part matters here: c.model is empty and could not be read as a model,
        // yet building the dialog succeeds.
        model.modelFilePath = Path("sub/c.model").toStdString();
        frmOpen open(model, nullptr);
        QCOMPARE(open.dirPath(), QDir(Path("sub")).canonicalPath());
        // Built on the same model with the same stored path, which shows that Save does not take
        // its directory from it.
        frmSave save(model);
        QCOMPARE(save.dirPath(), QDir(dir_.path()).canonicalPath());
    }

    // A double-click on a file of the list opens or saves it, as the button would.
    void doubleClickOnAFileActs() {
        const ModelState sample = SampleModel();
        // The read and write functions return something that tests true on failure, hence the
        // negation here and in the later tests.
        QVERIFY(!WriteModelFile(sample, Path("picked.model").toStdString()));
        const auto doubleClick = [](frmFileDialog& dialog) {
            auto* files = Child<QListWidget>(&dialog, "File1");
            const auto found = files->findItems("picked.model", Qt::MatchExactly);
            QVERIFY(!found.isEmpty());
            // A double-click is a click followed by the double-click event.
            const QPoint at = files->visualItemRect(found.first()).center();
            QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, at);
        };
        ModelState opened;
        frmOpen open(opened, nullptr);
        open.show();
        // Waits until the window is really on screen, so that the item rectangles used for the
        // mouse positions are final.
        QVERIFY(QTest::qWaitForWindowExposed(&open));
        doubleClick(open);
        QCOMPARE(capture_->messages.size(), size_t(0));
        QCOMPARE(open.result(), int(QDialog::Accepted));
        CompareStored(opened, sample);

        ModelState changed = SampleModel();
        // The file on disk holds epsilon 4 from SampleModel, so reading back 9 proves that the
        // double-click wrote it anew.
        changed.epsilon = 9;
        frmSave save(changed);
        save.show();
        QVERIFY(QTest::qWaitForWindowExposed(&save));
        doubleClick(save);
        QCOMPARE(save.result(), int(QDialog::Accepted));
        ModelState reread;
        QVERIFY(!ReadModelFile(reread, Path("picked.model").toStdString()));
        QCOMPARE(reread.epsilon, Integer{9});
        // This model has no path of its own, so replacing picked.model raises the question, which
        // is captured in replaceQuestions and not in messages. The answer is left at the capture's
        // initial value.
        QVERIFY(capture_->messages.empty());
        // Removed so that later tests do not find it in the shared directory.
        QFile::remove(Path("picked.model"));
    }

    // Save, then open into a different model: the same mesh, cells, supports, loads and
    // parameters; the window's refresh runs once, after the model was replaced.
    void saveThenOpenGivesTheSameModel() {
        ModelState saved = SampleModel();
        {
            frmSave dialog(saved);
            dialog.show();
            Child<QLineEdit>(&dialog, "txtFileName")->setText("round.model");
            QTest::mouseClick(Child<QPushButton>(&dialog, "cmdSave"), Qt::LeftButton);
            QVERIFY(capture_->messages.empty());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        QVERIFY(QFile::exists(Path("round.model")));
        // A successful save stores the full path in the model, built from the canonical directory,
        // even though only a bare name was typed.
        QCOMPARE(QString::fromStdString(saved.modelFilePath),
                 QDir(dir_.path()).canonicalPath() + "/round.model");

        ModelState opened;
        // Set to a particular mode beforehand, so that the check at the end can tell whether
        // reading touched it.
        opened.mouseMode = mode::kLoadValue;
        int refreshed = 0;
        Index rowsWhenRefreshed = 0;
        // The callback notes the row count at the moment it runs. It can be 2 only if the file's
        // model is already in place, so a refresh made too early would show.
        frmOpen dialog(opened, [&] {
            ++refreshed;
            rowsWhenRefreshed = opened.rowCount;
        });
        dialog.show();
        QVERIFY(Items(Child<QListWidget>(&dialog, "File1")).contains("round.model"));
        Child<QLineEdit>(&dialog, "txtFileName")->setText("round.model");
        QTest::mouseClick(Child<QPushButton>(&dialog, "cmdOpen"), Qt::LeftButton);
        QVERIFY(capture_->messages.empty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(refreshed, 1);
        QCOMPARE(rowsWhenRefreshed, Index(2));
        CompareStored(opened, saved);
        // Checked separately, because CompareStored does not look at this flag.
        QCOMPARE(opened.domainDefined, kTrue);
        QCOMPARE(opened.mouseMode, mode::kLoadValue);  // reading leaves the click mode
        QCOMPARE(opened.modelFilePath, saved.modelFilePath);
    }

    // A file that is missing, no file at all, or not a model: the message, the dialog open,
    // the model and its path as they were, no refresh.
    void failedOpenKeepsModelAndDialog_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "nothere.model";
        // With no name, the built path is the directory itself, which cannot be read as a file.
        QTest::newRow("empty name names the directory") << "";
        QTest::newRow("not a model") << "notes.txt";
        QTest::newRow("empty file") << "a.model";
    }
    void failedOpenKeepsModelAndDialog() {
        QFETCH(QString, name);
        ModelState model = SampleModel();
        // Only a marker, not an existing file: a failed read must not replace it with the path
        // that was tried.
        model.modelFilePath = "kept";
        const ModelState before = model;
        int refreshed = 0;
        frmOpen dialog(model, [&] { ++refreshed; });
        dialog.show();
        Child<QLineEdit>(&dialog, "txtFileName")->setText(name);
        QTest::mouseClick(Child<QPushButton>(&dialog, "cmdOpen"), Qt::LeftButton);
        QCOMPARE(capture_->messages.size(), size_t(1));
        // The wording is left open; the user just has to get both a title and a text.
        QVERIFY(!capture_->messages[0].title.empty() && !capture_->messages[0].text.empty());
        QVERIFY(dialog.isVisible());
        // Zero is also the value of QDialog::Rejected, so it is the visibility check above that
        // tells a dialog still open from one that was cancelled.
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(refreshed, 0);
        CompareStored(model, before);
        QCOMPARE(model.modelFilePath, std::string("kept"));
    }

    // A save that cannot be written keeps the dialog open and an existing file intact.
    void failedSaveKeepsDialog_data() {
        QTest::addColumn<QString>("name");
        // No test creates nodir, so the write fails at the directory, before any file could
        // appear.
        QTest::newRow("into a missing directory") << "nodir/x.model";
        QTest::newRow("empty name names the directory") << "";
    }
    void failedSaveKeepsDialog() {
        QFETCH(QString, name);
        ModelState model = SampleModel();
        frmSave dialog(model);
        dialog.show();
        Child<QLineEdit>(&dialog, "txtFileName")->setText(name);
        QTest::mouseClick(Child<QPushButton>(&dialog, "cmdSave"), Qt::LeftButton);
        QCOMPARE(capture_->messages.size(), size_t(1));
        QVERIFY(dialog.isVisible());
        // The path is taken over only after a successful write, so a failed one leaves the model
        // without a file.
        QVERIFY(model.modelFilePath.empty());
    }

    // An existing file other than the model's own is replaced only after the question; Cancel
    // leaves it and the dialog as they were. A name without an extension gets ".model".
    void saveAsksBeforeReplacingAnotherFile_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("ownFile");
        // The answer given if the question comes. In the rows that expect no question it is false,
        // so a question raised by mistake would also cancel the save and fail the later checks.
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("asked");
        QTest::newRow("another file, replaced") << "other.model"
                                                << "other.model" << false << true << true;
        QTest::newRow("another file, cancelled") << "other.model"
                                                 << "other.model" << false << false << true;
        QTest::newRow("the model's own file") << "other.model"
                                              << "other.model" << true << false << false;
        QTest::newRow("a new file") << "fresh.model"
                                    << "fresh.model" << false << false << false;
        QTest::newRow("no extension") << "fresh"
                                      << "fresh.model" << false << false << false;
        // The extension has to be added before the check for an existing file: "other" does not
        // exist, but "other.model" does, so the question must come and must name "other.model".
        QTest::newRow("no extension, another file") << "other"
                                                    << "other.model" << false << false << true;
    }
    void saveAsksBeforeReplacingAnotherFile() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(bool, ownFile);
        QFETCH(bool, replace);
        QFETCH(bool, asked);
        // Two rows write fresh.model and neither expects a question, so what an earlier row left
        // must go first.
        QFile::remove(Path("fresh.model"));
        QFile::remove(Path("fresh"));
        const ModelState earlier = SampleModel();
        QVERIFY(!WriteModelFile(earlier, Path("other.model").toStdString()));
        // Read in a function of its own so that the file is closed again before the dialog may
        // write to it.
        const QByteArray before = [&] {
            QFile f(Path("other.model"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        ModelState model = SampleModel();
        // Differs from the 4 in other.model, so reading back 7 shows that this model was written.
        model.epsilon = 7;
        if (ownFile)
            model.modelFilePath = Path("other.model").toStdString();
        // Must be set before the click, because the question is asked and answered while the click
        // is handled.
        capture_->replace = replace;
        frmSave dialog(model);
        dialog.show();
        Child<QLineEdit>(&dialog, "txtFileName")->setText(typed);
        QTest::mouseClick(Child<QPushButton>(&dialog, "cmdSave"), Qt::LeftButton);

        QCOMPARE(capture_->replaceQuestions.size(), std::size_t(asked ? 1 : 0));
        if (asked) {
            QCOMPARE(capture_->replaceQuestions[0].title, std::string("警告"));
            QVERIFY(QString::fromStdString(capture_->replaceQuestions[0].text).contains(written));
        }
        // Saved if nothing was asked or the answer was yes. Of the six rows, only "another file,
        // cancelled" and "no extension, another file" end up unsaved.
        const bool saved = !asked || replace;
        QCOMPARE(dialog.isVisible(), !saved);
        QCOMPARE(dialog.result(), saved ? int(QDialog::Accepted) : 0);
        QVERIFY(capture_->messages.empty());
        if (!saved) {
            QFile f(Path("other.model"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
            // Both cancelled rows start without a path of their own, so an empty string means
            // unchanged.
            QCOMPARE(model.modelFilePath, std::string());
            return;
        }
        ModelState reread;
        QVERIFY(!ReadModelFile(reread, Path(written).toStdString()));
        QCOMPARE(reread.epsilon, Integer{7});
        // Only the file name is compared, since the stored directory is canonical and may be
        // spelled differently from Path().
        QVERIFY(QFileInfo(QString::fromStdString(model.modelFilePath)).fileName() == written);
        QVERIFY(!QFile::exists(Path("fresh")));
    }

    void cancelDoesNothing() {
        ModelState model = SampleModel();
        frmSave dialog(model);
        dialog.show();
        Child<QLineEdit>(&dialog, "txtFileName")->setText("cancelled.model");
        QTest::mouseClick(Child<QPushButton>(&dialog, "cmdExit"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The typed name could have been saved, so the missing file shows that it was Cancel that
        // prevented it.
        QVERIFY(!QFile::exists(Path("cancelled.model")));
        QVERIFY(capture_->messages.empty());
    }

    // Through the window: save, clear, open gives the same model and the same drawing; the
    // caption of a read model, the optimisation and the history off, a run stopped.
    void saveAndOpenThroughTheWindow() {
        MainWindowDriver driver;
        frmMain& window = *driver.window;
        driver.BuildCantilever();
        driver.action("mnuStressAnalysis")->trigger();
        QVERIFY(driver.action("mnuOptimization")->isEnabled());
        window.DrawCanvas();
        // A copy taken before the save, since driver.model() is the live model and changes with
        // the steps that follow.
        const ModelState saved = driver.model();

        QVERIFY(driver.WithDialog("mnuSave", [](QDialog* dialog) {
            MainWindowDriver::Type(MainWindowDriver::Child<QLineEdit>(dialog, "txtFileName"),
                                   "window.model");
            MainWindowDriver::Child<QPushButton>(dialog, "cmdSave")->click();
        }));
        QVERIFY(capture_->messages.empty());
        QVERIFY(QFile::exists(Path("window.model")));

        driver.action("mnuClear")->trigger();
        // Record and run on the cleared window, so the read has both to stop.
        driver.BuildCantilever();
        driver.action("mnuStressAnalysis")->trigger();
        driver.action("mnuHistory")->trigger();
        driver.action("mnuOptimization")->trigger();
        // The pointer turns null when the window is destroyed, so its end can be checked later
        // without touching a deleted object.
        QPointer<frmOptimization> run = window.findChild<frmOptimization*>();
        MainWindowDriver::Child<QPushButton>(run, "cmdAutoStart")->click();
        // Waits until the automatic run has really made two steps; otherwise the read might find
        // nothing to stop.
        QVERIFY(StepsReach(driver.model(), 2));

        QVERIFY(driver.WithDialog("mnuOpen", [](QDialog* dialog) {
            auto* files = MainWindowDriver::Child<QListWidget>(dialog, "File1");
            const auto found = files->findItems("window.model", Qt::MatchExactly);
            QVERIFY(!found.isEmpty());
            files->setCurrentItem(found.first());  // fills the name box
            MainWindowDriver::Child<QPushButton>(dialog, "cmdOpen")->click();
            QVERIFY(!dialog->isVisible());
        }));
        QVERIFY(capture_->messages.empty());
        ModelState& opened = driver.model();
        CompareStored(opened, saved);
        QCOMPARE(opened.autoRun, kFalse);
        QCOMPARE(window.TimerInterval(), 0);
        // Retried while events are processed, because Qt may delete a closed window only when
        // control returns to the event loop.
        QTRY_VERIFY(run.isNull());
        QCOMPARE(opened.historyOn, kFalse);
        QVERIFY(!window.history().IsOpen());
        // The stress analysis had enabled this action earlier in the test. A model just read has
        // not been analysed, so the action must be off again.
        QVERIFY(!driver.action("mnuOptimization")->isEnabled());
        QVERIFY(!driver.action("mnuHistory")->isEnabled());
        QCOMPARE(window.windowTitle(),
                 QStringLiteral("Vintrel Optimization for Shape and Topology      by KORVAL "
                                "Lab., Tavel univ."));
        // The drawing of the saved model in the view that its stored ratios give.
        ModelState expected = saved;
        // The same pixel size as the window's canvas, since two images of different size never
        // compare equal.
        QImageSurface canvas(window.canvasSurface().image().width(),
                             window.canvasSurface().image().height());
        // The view must be set before drawing, because it fixes where the model lands on the
        // canvas. It works on the copy, so the saved model stays as the reference.
        RefreshView(expected, canvas, window.layout().canvasWidth, window.layout().canvasHeight);
        QVERIFY(!DrawCanvas(expected, canvas));
        QVERIFY(window.canvasSurface().image() == canvas.image());
        // The recorded history goes to the working directory, which is the shared one here.
        QFile::remove(Path("History.tmp"));
    }

#ifdef VOST_BATCH
    // vost-batch --save writes, byte for byte, what the window saves after the same analysis
    // and steps, so a headless run opens in the window as if it had been made there.
    void batchSavesAsTheWindowDoes() {
        const int steps = 12;
        MainWindowDriver driver;
        QVERIFY(driver.WithDialog("mnuOpen", [](QDialog* dialog) {
            // The cast is needed to reach setDirPath, and relies on the Open action showing a
            // dialog derived from frmFileDialog.
            auto* files = static_cast<frmFileDialog*>(dialog);
            QVERIFY(files->setDirPath(QStringLiteral(VOST_EXAMPLES)));
            MainWindowDriver::Type(MainWindowDriver::Child<QLineEdit>(dialog, "txtFileName"),
                                   "simply-supported-beam.model");
            MainWindowDriver::Child<QPushButton>(dialog, "cmdOpen")->click();
        }));
        driver.action("mnuStressAnalysis")->trigger();
        driver.action("mnuOptimization")->trigger();
        auto* run = driver.window->findChild<frmOptimization*>();
        QVERIFY(run != nullptr);
        // Each click makes one step and returns when it is done, unlike the automatic run; the
        // count is checked afterwards, so a run that ended early would not be compared.
        for (int k = 0; k < steps; ++k)
            MainWindowDriver::Child<QPushButton>(run, "cmdManual")->click();
        QCOMPARE(int(driver.model().stepCount), steps);
        QVERIFY(driver.WithDialog("mnuSave", [this](QDialog* dialog) {
            // An absolute path is taken as typed, so the directory in which the Save dialog starts
            // has no influence.
            MainWindowDriver::Type(MainWindowDriver::Child<QLineEdit>(dialog, "txtFileName"),
                                   Path("window-run.model"));
            MainWindowDriver::Child<QPushButton>(dialog, "cmdSave")->click();
        }));
        QVERIFY(capture_->messages.empty());

        QProcess batch;
        // VOST_BATCH both switches this test on and gives the program's path. It and VOST_EXAMPLES
        // must be string literals, as the latter is joined to the file name at compile time.
        batch.start(QStringLiteral(VOST_BATCH),
                    {QStringLiteral(VOST_EXAMPLES "/simply-supported-beam.model"),
                     QStringLiteral("--steps"), QString::number(steps), QStringLiteral("--save"),
                     Path("batch-run.model")});
        // Also false if the program could not be started, so the exit code below belongs to a run
        // that finished within 60 seconds.
        QVERIFY(batch.waitForFinished(60000));
        QCOMPARE(batch.exitCode(), 0);
        QFile window(Path("window-run.model"));
        QFile headless(Path("batch-run.model"));
        QVERIFY(window.open(QIODevice::ReadOnly) && headless.open(QIODevice::ReadOnly));
        const QByteArray saved = window.readAll();
        // Two empty files would compare equal, so the window's file must have content for the
        // comparison to mean anything.
        QVERIFY(!saved.isEmpty());
        QCOMPARE(headless.readAll(), saved);
    }
#endif

    // A failed open from the window: the message, the dialog still open, the model, menus and
    // drawing as they were.
    void failedOpenThroughTheWindow() {
        MainWindowDriver driver;
        driver.BuildCantilever();
        driver.action("mnuStressAnalysis")->trigger();
        const ModelState before = driver.model();
        // QImage shares its pixels until one side is painted on, so this copy keeps the drawing as
        // it was before the failed read.
        const QImage shown = driver.window->canvasSurface().image();
        bool stayedOpen = false;
        QVERIFY(driver.WithDialog("mnuOpen", [&](QDialog* dialog) {
            MainWindowDriver::Type(MainWindowDriver::Child<QLineEdit>(dialog, "txtFileName"),
                                   "notes.txt");
            MainWindowDriver::Child<QPushButton>(dialog, "cmdOpen")->click();
            // Noted inside the callback, while the dialog is still there to ask; the check follows
            // outside.
            stayedOpen = dialog->isVisible();
        }));
        QVERIFY(stayedOpen);
        QCOMPARE(capture_->messages.size(), size_t(1));
        CompareStored(driver.model(), before);
        QVERIFY(driver.action("mnuOptimization")->isEnabled());
        QVERIFY(driver.window->canvasSurface().image() == shown);
    }
};

// Supplies main() with the QApplication that widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFiles)
#include "tst_files.moc"
