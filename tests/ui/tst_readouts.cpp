// The Values and Graphics dialogs on their own.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "image/QImageSurface.h"
#include "model/ModelState.h"
#include "model/NumberText.h"
#include "ui/LayoutUnits.h"
#include "ui/MainWindowDriver.h"
#include "ui/MessageBox.h"
#include "ui/frmImageIndicator.h"
#include "ui/frmValueIndicator.h"
#include "view/ContourMaps.h"
#include "view/ViewGeometry.h"

using namespace vost;
using vost::testing::Child;
using vost::testing::MainWindowDriver;
using vost::testing::MessageCapture;
using vost::testing::ReferenceMap;

namespace {

// Turns a Single into text through FormatSingle, so an expected read-out can be built from a
// number the analysis produced instead of a typed literal.
QString S(Single value) {
    return QString::fromStdString(FormatSingle(value));
}

}  // namespace

// The first four tests build a dialog directly on a bare ModelState and look at the mode fields;
// the last three drive the whole main window, where the chosen mode has to show in read-out text
// or canvas pixels. Qt Test runs the private slots in order, and a slot ending in _data supplies
// the rows for the slot of the same name.
class TestReadouts : public QObject {
    Q_OBJECT

  private:
    // A click on the option's indicator: an option reacts only to its indicator and caption.
    static void Choose(QRadioButton* option) {
        // Without an explicit point QTest clicks the centre of the widget, which in a wide option
        // can lie beyond the end of a short caption and select nothing.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
    }

  private slots:
    void valuesLayout() {
        ModelState model;
        frmValueIndicator dialog(model);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Values"));
        // Expected sizes pass through UnitsToPixels, so the test pins the layout-unit numbers and
        // not a pixel count.
        QCOMPARE(dialog.size(), QSize(UnitsToPixels(3375), UnitsToPixels(3480)));
        QCOMPARE(Child<QRadioButton>(&dialog, "optLoadValue")->geometry(),
                 LayoutRect(480, 1470, 2415, 375));
        QCOMPARE(Child<QRadioButton>(&dialog, "optNeuronValue")->text(),
                 QStringLiteral("Potential value"));
        QCOMPARE(Child<QPushButton>(&dialog, "cmdOK")->geometry(),
                 LayoutRect(540, 2880, 1095, 495));
    }

    // OK sets the read-out mode of the chosen option; "Nothing" and Cancel keep the mode in
    // force, whatever it is. "Nothing" is the choice every time the dialog opens.
    void valuesSetMode_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("displacement") << "optDisplacementValue"
                                      << "cmdOK" << 0 << 5;
        QTest::newRow("stress") << "optStressValue"
                                << "cmdOK" << 0 << 6;
        // Starts from 8, the load mode, to show that one read-out mode replaces another directly.
        QTest::newRow("potential") << "optNeuronValue"
                                   << "cmdOK" << 8 << 7;
        QTest::newRow("load") << "optLoadValue"
                              << "cmdOK" << 5 << 8;
        QTest::newRow("nothing keeps a read-out") << "optDoNot"
                                                  << "cmdOK" << 6 << 6;
        QTest::newRow("nothing keeps an editing tool") << "optDoNot"
                                                       << "cmdOK" << 2 << 2;
        // The stress option would store 6, so a 9 that survives shows that the choice was dropped.
        QTest::newRow("cancel") << "optStressValue"
                                << "cmdExit" << 9 << 9;
    }
    void valuesSetMode() {
        QFETCH(QString, option);
        QFETCH(QString, button);
        QFETCH(int, before);
        QFETCH(int, after);
        ModelState model;
        // The mode must be set before the dialog is built, or the check that opening leaves it
        // alone would prove nothing.
        model.mouseMode = static_cast<Integer>(before);
        frmValueIndicator dialog(model);
        // The dialog has to be on screen first; otherwise the later check that it is hidden would
        // pass even if the button did nothing.
        dialog.show();
        QVERIFY(Child<QRadioButton>(&dialog, "optDoNot")->isChecked());
        QCOMPARE(int(model.mouseMode), before);  // opening does not reset the mode
        Choose(Child<QRadioButton>(&dialog, option));
        // Guards the cancel row: if the click had missed the option, the mode would also stay
        // unchanged and the row would pass for the wrong reason.
        QVERIFY(Child<QRadioButton>(&dialog, option)->isChecked());
        QTest::mouseClick(Child<QPushButton>(&dialog, button), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(int(model.mouseMode), after);
    }

    void graphicsLayout() {
        ModelState model;
        // An empty draw callback is enough here because this test presses no button.
        frmImageIndicator dialog(model, {});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Graphics"));
        QCOMPARE(dialog.size(), QSize(UnitsToPixels(3345), UnitsToPixels(2760)));
        // The option keeps its place, grown about its centre line where its caption needs it.
        const QRect option = Child<QRadioButton>(&dialog, "optNeuronValue")->geometry();
        // A grown option may be taller than its layout rectangle, so it is checked for containing
        // it and sharing its left edge. The centre gets one pixel of tolerance because
        // QRect::center() rounds: rows 80 to 96 have centre 88, while a taller strip over rows 78
        // to 97 has centre 87.
        const QRect part = LayoutRect(240, 1200, 3015, 255);
        QVERIFY(option.contains(part));
        QCOMPARE(option.left(), part.left());
        QVERIFY(qAbs(option.center().y() - part.center().y()) <= 1);
        QCOMPARE(Child<QRadioButton>(&dialog, "optStressValue")->text(),
                 QStringLiteral("von Mises Stress"));
    }

    // The map in force is the one selected on load; OK stores the choice and draws it once,
    // Cancel neither stores nor draws.
    void graphicsChooseMap_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("draws");
        QTest::newRow("stress to potential") << 1 << "optStressValue"
                                             << "optNeuronValue"
                                             << "cmdOK" << 2 << 1;
        QTest::newRow("potential to stress") << 2 << "optNeuronValue"
                                             << "optStressValue"
                                             << "cmdOK" << 1 << 1;
        // OK draws even when the choice has not changed, so a draw count of 0 would be wrong here.
        QTest::newRow("same map redrawn") << 2 << "optNeuronValue"
                                          << "optNeuronValue"
                                          << "cmdOK" << 2 << 1;
        QTest::newRow("cancel") << 1 << "optStressValue"
                                << "optNeuronValue"
                                << "cmdExit" << 1 << 0;
    }
    void graphicsChooseMap() {
        QFETCH(int, before);
        QFETCH(QString, loaded);
        QFETCH(QString, chosen);
        QFETCH(QString, button);
        QFETCH(int, after);
        QFETCH(int, draws);
        ModelState model;
        model.imageMode = static_cast<Integer>(before);
        int drawn = 0;
        int modeWhenDrawn = 0;
        // The callback copies the mode at the moment of drawing, which exposes the order of the
        // two steps: in the first row, drawing before storing would record 1 where 2 is expected.
        // The captured counters are declared before the dialog, so they outlive it.
        frmImageIndicator dialog(model, [&] {
            ++drawn;
            modeWhenDrawn = model.imageMode;
        });
        dialog.show();
        QVERIFY(Child<QRadioButton>(&dialog, loaded)->isChecked());
        Choose(Child<QRadioButton>(&dialog, chosen));
        QTest::mouseClick(Child<QPushButton>(&dialog, button), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(int(model.imageMode), after);
        QCOMPARE(drawn, draws);
        // After Cancel the callback has not run and modeWhenDrawn is still 0, which matches no
        // map, so the comparison is skipped.
        if (draws > 0)
            QCOMPARE(modeWhenDrawn, after);  // the map drawn is the one stored
    }

    // Read-outs chosen in the Values dialog and read by clicks of the analysed cantilever
    // (domain 0..800 x 0..400, cells of 100): node modes read the right and top borders,
    // cell modes refuse them; left of and below the domain every mode refuses.
    void readoutsAtTheDomainEdges_data() {
        QTest::addColumn<QString>("option");
        // Rows must supply float literals with the F suffix, since Qt Test checks each value
        // against its column type at run time.
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<QString>("expected");  // the read-out, or the refusal's text
        const QString node = QStringLiteral("選ばれた節点は設計領域にありません。");
        const QString cell = QStringLiteral("選ばれた要素は設計領域にありません。");
        QTest::newRow("load on the loaded node")
            << "optLoadValue" << 800.0F << 200.0F << "Px = 0N  Py = -1000N";
        QTest::newRow("load at the top right corner")
            << "optLoadValue" << 800.0F << 400.0F << "Px = 0N  Py = 0N";
        QTest::newRow("load beside the right edge snaps onto it")
            << "optLoadValue" << 849.0F << 200.0F << "Px = 0N  Py = -1000N";
        QTest::newRow("load half a cell right of the edge")
            << "optLoadValue" << 850.0F << 200.0F << node;
        // -51 / 100 = -0.51 is nearest to line -1, outside the domain.
        QTest::newRow("displacement left of the domain")
            << "optDisplacementValue" << -51.0F << 100.0F << node;
        QTest::newRow("displacement of a held node")
            << "optDisplacementValue" << 0.0F << 0.0F << "u = 0mm  v = 0mm";
        // Cells include their lower edges but not their upper ones: x = 800 would begin a ninth
        // column where only eight exist.
        QTest::newRow("stress on the right edge") << "optStressValue" << 800.0F << 200.0F << cell;
        // -1 / 100 truncated towards zero would give 0 and wrongly read the first row, so this row
        // requires rounding down.
        QTest::newRow("stress below the domain") << "optStressValue" << 200.0F << -1.0F << cell;
        // The stress is not known while the rows are being built, so this marker is replaced in
        // the test once the analysis has run. Indices are row then column, from 1: y = 399 is in
        // row 4, x = 799 in column 8.
        QTest::newRow("stress of the top right cell")
            << "optStressValue" << 799.0F << 399.0F << "stress:4,8";
        QTest::newRow("potential on the top edge") << "optNeuronValue" << 100.0F << 400.0F << cell;
        QTest::newRow("potential of the first cell")
            << "optNeuronValue" << 0.0F << 0.0F << "1,1   Potential = 10";
    }
    void readoutsAtTheDomainEdges() {
        QFETCH(QString, option);
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(QString, expected);
        MessageCapture capture;
        MainWindowDriver driver;
        driver.BuildCantilever();
        driver.action("mnuStressAnalysis")->trigger();
        // Building and analysing must raise no message, so that a single message found later can
        // only come from the steps after this point.
        QVERIFY(capture.messages.empty());
        QVERIFY(driver.ConfirmDialog("mnuValueIndicator", qPrintable(option)));
        const Integer readMode = driver.model().mouseMode;
        const QString before = driver.ReadoutText();
        // Calling the handler directly passes exact domain coordinates, which the 849 and 850 rows
        // depend on and which pixel positions might not hit.
        driver.window->picCanvas_MouseDown(Qt::LeftButton, x, y);
        if (expected == "stress:4,8") {
            expected =
                "4,8   stress = " + S(static_cast<Single>(driver.model().cellStress(4, 8))) + "MPa";
        }
        // Both refusal texts end this way and no read-out does, so the ending decides which
        // outcome is checked.
        if (expected.endsWith(QStringLiteral("ありません。"))) {
            // A failed QCOMPARE returns from the test, so messages[0] is not reached when the list
            // is empty.
            QCOMPARE(capture.messages.size(), size_t(1));
            QCOMPARE(QString::fromStdString(capture.messages[0].title), QStringLiteral("警告"));
            QCOMPARE(QString::fromStdString(capture.messages[0].text), expected);
            QCOMPARE(driver.ReadoutText(), before);
        } else {
            QVERIFY(capture.messages.empty());
            QCOMPARE(driver.ReadoutText(), expected);
        }
        QCOMPARE(driver.model().mouseMode, readMode);  // the mode stays for the next click
    }

    // A real press on the canvas reads the cell under the pointer; moving the pointer
    // replaces the read-out with the position.
    void readoutByPointer() {
        MessageCapture capture;
        MainWindowDriver driver;
        driver.BuildCantilever();
        driver.action("mnuStressAnalysis")->trigger();
        QVERIFY(driver.ConfirmDialog("mnuValueIndicator", "optNeuronValue"));
        // x = 250 is in column 3 and y = 150 in row 2; the unequal indices would reveal a swapped
        // row and column.
        driver.Click(250, 150);
        QCOMPARE(driver.ReadoutText(), QStringLiteral("2,3   Potential = 10"));
        driver.MoveTo(420, 180);
        // Only the prefix is compared, which keeps the test independent of the exact position the
        // pointer maps to.
        QVERIFY(driver.ReadoutText().startsWith(QStringLiteral("x = ")));
        QVERIFY(capture.messages.empty());
    }

    // The Graphics dialog redraws the chosen map at once; Cancel leaves the canvas alone.
    void graphicsRedrawsTheChosenMap() {
        MessageCapture capture;
        MainWindowDriver driver;
        frmMain& window = *driver.window;
        driver.BuildCantilever();
        driver.action("mnuStressAnalysis")->trigger();
        QVERIFY(window.canvasSurface().image() == ReferenceMap(window, 1));
        QVERIFY(driver.ConfirmDialog("mnuImageIndicator", "optNeuronValue"));
        QCOMPARE(int(window.model().imageMode), 2);
        // This copy keeps its pixels when the canvas is drawn again, so it can serve as the
        // reference after Cancel.
        const QImage potential = window.canvasSurface().image();
        QVERIFY(potential == ReferenceMap(window, 2));
        // The two maps must differ, or the image comparisons in this test could not tell a redraw
        // from none.
        QVERIFY(potential != ReferenceMap(window, 1));
        // Picks the other map before cancelling, so that a stored or drawn choice would show in
        // the two checks that follow.
        driver.WithDialog("mnuImageIndicator", [](QDialog* dialog) {
            MainWindowDriver::Child<QRadioButton>(dialog, "optStressValue")->click();
            MainWindowDriver::Child<QPushButton>(dialog, "cmdExit")->click();
        });
        QCOMPARE(int(window.model().imageMode), 2);
        QVERIFY(window.canvasSurface().image() == potential);
        QVERIFY(driver.ConfirmDialog("mnuImageIndicator", "optStressValue"));
        QVERIFY(window.canvasSurface().image() == ReferenceMap(window, 1));
        QVERIFY(capture.messages.empty());
    }
};

// Supplies a main() that creates the application object widgets need. The moc output is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestReadouts)
#include "tst_readouts.moc"
