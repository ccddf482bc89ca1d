// The Shape, Freedom Conditions, Applied Load, Design Property and Width and Mesh Density
// dialogs, opened from the real main window's menus.
#include <QStyle>
#include <QtTest>

#include "MainWindowDriver.h"
#include "ui/LayoutUnits.h"

using namespace vost;
using vost::testing::CapturedWindowFixture;
using vost::testing::Child;
using vost::testing::MainWindowDriver;

namespace {
// Compared as a whole against a captured message, so the title and the text with its leading line
// break must both match.
const Message kDomainWarning{"警告", "\n設計領域をはじめに入力してください。"};
}  // namespace

// Qt Test runs the private slots as tests and takes the rows of each X from its partner X_data.
// The fixture base supplies driver, which works the window, and capture, which collects the
// messages the program raises. QObject stands first among the bases because moc requires it.
class TestDialogs : public QObject, public CapturedWindowFixture {
    Q_OBJECT
  private slots:
    // The font the program sets for itself, so that the captions are measured as shown.
    void initTestCase() { QApplication::setFont(LayoutFont()); }
    // Qt Test calls this before each test function and again before each data row. Several tests
    // depend on the starting values of a newly opened window, such as a width of 2000 and an
    // element size of 100.
    void init() { OpenWindow(); }
    // Runs after each row as well, even when a check in it has failed, so the next OpenWindow does
    // not follow an open window.
    void cleanup() { CloseWindow(); }

    void controlsSitWhereTheLayoutPutsThem_data();
    void controlsSitWhereTheLayoutPutsThem();
    void everyCaptionFitsItsControl_data();
    void everyCaptionFitsItsControl();
    void dialogsHaveCaptionAndFixedClientArea_data();
    void dialogsHaveCaptionAndFixedClientArea();
    void openingEndsTheClickMode_data();
    void openingEndsTheClickMode();
    void shapeOptionsSetTheirModes_data();
    void shapeOptionsSetTheirModes();
    void toolsNeedADesignDomain_data();
    void toolsNeedADesignDomain();
    void shapeCancelKeepsModeAndStage();
    void freedomOptionsSetTheirModes_data();
    void freedomOptionsSetTheirModes();
    void appliedLoadStoresComponentsWhateverTheOption();
    void appliedLoadCancelKeepsComponents();
    void materialReadsNumbersLeniently();
    void tooLargeNumbersAreRefusedAndTheDialogStaysOpen_data();
    void tooLargeNumbersAreRefusedAndTheDialogStaysOpen();
    void widthDialogSetsViewAndGrid();
    void unusableWidthOrElementSizeIsRefused_data();
    void unusableWidthOrElementSizeIsRefused();
};

// One row for each control, holding its rectangle as left, top, width and height in layout units
// rather than pixels. The test converts them, so the table does not depend on the pixel scale.
void TestDialogs::controlsSitWhereTheLayoutPutsThem_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");  // empty for text boxes
    QTest::addColumn<QRect>("units");
    // The row name joins action and control, because names such as Label1 and cmdOK recur in
    // several dialogs and would not tell on their own which row failed.
    auto row = [](const char* action, const char* control, const char* caption, int l, int t, int w,
                  int h) {
        QTest::addRow("%s %s", action, control)
            << QString::fromLatin1(action) << QString::fromLatin1(control)
            << QString::fromUtf8(caption) << QRect(l, t, w, h);
    };
    row("mnuShape", "Label1", "Choose what you want to draw.", 240, 240, 3015, 255);
    row("mnuShape", "optDesignDomain", "Setup Design Domain", 480, 600, 2655, 255);
    row("mnuShape", "optDeleteDesignDomain", "Delete Design Domain", 480, 960, 2895, 255);
    row("mnuShape", "optAddElements", "Add Design Structural Elements", 480, 1320, 3015, 255);
    row("mnuShape", "optAddNonDesignElements", "Add Non-Design Structural Elements", 480, 1680,
        3255, 255);
    row("mnuShape", "optRemoveElements", "Delete Structural Elements", 480, 2040, 2655, 255);
    row("mnuShape", "optDoNot", "Nothing", 480, 2400, 2655, 255);
    row("mnuShape", "cmdOK", "OK", 600, 2880, 1095, 495);
    row("mnuShape", "cmdCancel", "Cancel", 1920, 2880, 1095, 495);
    row("mnuFreedom", "Label1", "Choose individual node settings.", 353, 240, 3015, 255);
    row("mnuFreedom", "optFixX", "X-Displacement Fixed", 900, 720, 2055, 180);
    row("mnuFreedom", "optFixY", "Y-Displacement Fixed", 900, 1080, 2055, 180);
    row("mnuFreedom", "optFixXY", "All Displacement Fixed", 900, 1440, 2175, 180);
    row("mnuFreedom", "optFree", "Nothing", 900, 1800, 2175, 180);
    row("mnuFreedom", "cmdOK", "OK", 713, 2400, 1095, 495);
    row("mnuFreedom", "cmdExit", "Cancel", 1913, 2400, 1095, 495);
    // The trailing blank belongs to the caption. The test compares it exactly and also takes the
    // ending ": " as the sign that the label must be right-aligned against its text box.
    row("mnuAppliedLoad", "Label1", "Force-X: ", 120, 360, 1095, 255);
    row("mnuAppliedLoad", "txtLoadX", "", 1200, 240, 2055, 390);
    row("mnuAppliedLoad", "Label3", "N", 3360, 360, 375, 255);
    row("mnuAppliedLoad", "Label2", "Force-Y: ", 120, 840, 1095, 255);
    row("mnuAppliedLoad", "txtLoadY", "", 1200, 720, 2055, 375);
    row("mnuAppliedLoad", "Label4", "N", 3360, 840, 375, 255);
    row("mnuAppliedLoad", "optLoadOn", "Specify the applied loads", 720, 1320, 2415, 375);
    row("mnuAppliedLoad", "optLoadOff", "Nothing", 720, 1680, 2535, 375);
    row("mnuAppliedLoad", "cmdOK", "OK", 600, 2160, 1215, 495);
    row("mnuAppliedLoad", "cmdExit", "Cancel", 1920, 2160, 1215, 495);
    row("mnuMaterial", "Label1", "Specify Design Property Values", 240, 240, 2535, 375);
    row("mnuMaterial", "Label4", "Thickness: ", 720, 840, 1215, 255);
    row("mnuMaterial", "txtThickness", "", 1920, 720, 1455, 375);
    row("mnuMaterial", "Label6", "mm", 3480, 840, 495, 255);
    row("mnuMaterial", "Label5", "Modulus of Elasticity: ", 0, 1320, 1935, 255);
    row("mnuMaterial", "txtEmod", "", 1920, 1200, 1455, 375);
    row("mnuMaterial", "Label7", "MPa", 3480, 1320, 495, 255);
    row("mnuMaterial", "Label3", "Poissons Ratio: ", 600, 1800, 1335, 255);
    row("mnuMaterial", "txtPoison", "", 1920, 1680, 1455, 375);
    row("mnuMaterial", "cmdOK", "OK", 899, 2520, 1095, 495);
    row("mnuMaterial", "cmdExit", "Cancel", 2099, 2520, 1095, 495);
    row("mnuWidth", "Label1", "Enter display area Width in mm units.", 480, 240, 4215, 375);
    row("mnuWidth", "txtWidth", "", 1478, 600, 2175, 375);
    row("mnuWidth", "Label2", "mm", 3720, 720, 255, 255);
    row("mnuWidth", "Label3", "Enter element-Size in mm units.", 480, 1080, 4215, 375);
    row("mnuWidth", "txtUnitGrid", "", 1478, 1440, 2175, 375);
    row("mnuWidth", "Label4", "mm", 3720, 1560, 255, 255);
    row("mnuWidth", "cmdOK", "OK", 1080, 2040, 1455, 375);
    row("mnuWidth", "cmdCancel", "Cancel", 2640, 2040, 1455, 375);
}

// Compares one control with its row: first the geometry, then the caption and alignment, according
// to the kind of widget found under that name.
void TestDialogs::controlsSitWhereTheLayoutPutsThem() {
    QFETCH(QString, action);
    QFETCH(QString, control);
    QFETCH(QString, caption);
    QFETCH(QRect, units);
    const QByteArray actionName = action.toLatin1();
    // A failing QVERIFY or QCOMPARE inside the lambda returns from the lambda alone. The failure
    // is still recorded, but the code after WithDialog goes on running.
    const bool shown = driver->WithDialog(actionName.constData(), [&](QDialog* dialog) {
        // Looked up as a plain QWidget because the rows mix labels, options, buttons and text
        // boxes. The null check must come before geometry() is read.
        QWidget* widget = dialog->findChild<QWidget*>(control);
        QVERIFY2(widget != nullptr, qPrintable(control));
        // A label or an option whose caption the layout box would cut is grown about it: it
        // covers the box, on its centre line, from the edge its caption is aligned to.
        const QRect part = LayoutRect(units.left(), units.top(), units.width(), units.height());
        const QRect box = widget->geometry();
        // Push buttons and text boxes must match the layout rectangle exactly. Labels and radio
        // buttons may be larger than it, but then have to meet the three conditions below.
        const bool mayGrow = qobject_cast<QLabel*>(widget) || qobject_cast<QRadioButton*>(widget);
        if (!mayGrow || box == part) {
            QCOMPARE(box, part);
        } else {
            QVERIFY(box.contains(part));
            // QRect::center() rounds to whole pixels, so a box grown evenly can be one off. A
            // height of 17 from top 40 has its centre at 48, while a height of 20 from top 38 has
            // it at 47.
            QVERIFY(qAbs(box.center().y() - part.center().y()) <= 1);
            // One side has to stay where the layout put it: the left for a left-aligned caption,
            // the right for a right-aligned one. Either is accepted here; the alignment itself is
            // checked further down.
            QVERIFY(box.left() == part.left() || box.right() == part.right());
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            QCOMPARE(label->text(), caption);
            // "Force-X: " must be right-aligned, whereas "N", "mm" and the heading labels must not
            // be.
            const bool right = caption.endsWith(QStringLiteral(": "));
            QCOMPARE(bool(label->alignment() & Qt::AlignRight), right);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            QCOMPARE(button->text(), caption);
        } else {
            // What is neither a label nor a button has to be a text box. Its contents are not
            // compared, which is why its rows carry an empty caption.
            QVERIFY(qobject_cast<QLineEdit*>(widget) != nullptr);
        }
    });
    QVERIFY(shown);
}

// Three of these menus, mnuDrivingParameter, mnuValueIndicator and mnuImageIndicator, have no rows
// in the layout table above, so their dialogs are checked for fit but not for position.
void TestDialogs::everyCaptionFitsItsControl_data() {
    QTest::addColumn<QString>("action");
    for (const char* action :
         {"mnuShape", "mnuFreedom", "mnuAppliedLoad", "mnuMaterial", "mnuWidth",
          "mnuDrivingParameter", "mnuValueIndicator", "mnuImageIndicator"})
        QTest::newRow(action) << QString::fromLatin1(action);
}

// In the font the program uses, no caption is cut off by its box ("mm" read as "mr", the
// descender of "Nothing" lost), and every grown box stays inside its dialog.
void TestDialogs::everyCaptionFitsItsControl() {
    QFETCH(QString, action);
    const QByteArray actionName = action.toLatin1();
    const bool shown = driver->WithDialog(actionName.constData(), [&](QDialog* dialog) {
        // The search is recursive and returns widgets of every kind. Those that show no fixed
        // caption, such as text boxes, leave the loop through the continue below.
        for (QWidget* control : dialog->findChildren<QWidget*>()) {
            QSize needed;
            // This default serves the radio buttons. Labels replace it with their own alignment
            // and push buttons with a centred one.
            Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
            if (auto* label = qobject_cast<QLabel*>(control)) {
                needed = label->sizeHint();
                alignment = label->alignment();
            } else if (qobject_cast<QRadioButton*>(control)) {
                needed = control->sizeHint();
            } else if (auto* button = qobject_cast<QPushButton*>(control)) {
                // The size hint of a push button includes padding chosen by the style, so the need
                // is worked out from the text itself with a small margin. A caption 40 pixels wide
                // asks for a button at least 48 wide.
                needed = QSize(button->fontMetrics().horizontalAdvance(button->text()) + 8,
                               button->fontMetrics().height() + 4);
                alignment = Qt::AlignCenter;
            } else {
                continue;
            }
            const QByteArray name = control->objectName().toLatin1();
            QVERIFY2(control->width() >= needed.width(), name.constData());
            QVERIFY2(control->height() >= needed.height(), name.constData());
            // Places the needed size inside the control as the caption is aligned there. It is
            // this caption area, not the whole control, that must lie within the dialog, so an
            // empty part of a box may reach past the edge. geometry() is relative to the parent,
            // so the comparison suits direct children of the dialog.
            const QRect caption =
                QStyle::alignedRect(Qt::LeftToRight, alignment, needed, control->geometry());
            QVERIFY2(dialog->rect().contains(caption), name.constData());
        }
    });
    QVERIFY(shown);
}

void TestDialogs::dialogsHaveCaptionAndFixedClientArea_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("caption");
    // The client area in layout units, converted to pixels in the test by the same UnitsToPixels
    // for width and height.
    QTest::addColumn<QSize>("units");
    QTest::newRow("Shape") << "mnuShape"
                           << "Shape" << QSize(3840, 3480);
    QTest::newRow("Freedom") << "mnuFreedom"
                             << "Freedom Conditions" << QSize(3720, 3195);
    QTest::newRow("Applied Load") << "mnuAppliedLoad"
                                  << "Applied Load" << QSize(3720, 2745);
    QTest::newRow("Design Property") << "mnuMaterial"
                                     << "Design Property" << QSize(4095, 3225);
    QTest::newRow("Width") << "mnuWidth"
                           << "Width and Mesh Density" << QSize(5130, 2595);
}

void TestDialogs::dialogsHaveCaptionAndFixedClientArea() {
    QFETCH(QString, action);
    QFETCH(QString, caption);
    QFETCH(QSize, units);
    const QByteArray actionName = action.toLatin1();
    const bool shown = driver->WithDialog(actionName.constData(), [&](QDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), caption);
        QVERIFY(dialog->isModal());
        const QSize pixels(UnitsToPixels(units.width()), UnitsToPixels(units.height()));
        QCOMPARE(dialog->size(), pixels);
        // With minimum and maximum both equal to the current size, the user cannot resize the
        // dialog.
        QCOMPARE(dialog->minimumSize(), pixels);
        QCOMPARE(dialog->maximumSize(), pixels);
    });
    QVERIFY(shown);
}

// The expected mode holds both while the dialog is open and after it is cancelled. A value of 0
// means that opening ended the click mode; 9 is the Move Origin mode surviving.
void TestDialogs::openingEndsTheClickMode_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("modeAfterCancel");
    // Move Origin is in force before each opening.
    QTest::newRow("Freedom Conditions") << "mnuFreedom" << 0;
    QTest::newRow("Applied Load") << "mnuAppliedLoad" << 0;
    QTest::newRow("Design Property") << "mnuMaterial" << 0;
    QTest::newRow("Width and Mesh Density") << "mnuWidth" << 0;
    QTest::newRow("Shape keeps it") << "mnuShape" << 9;
}

// Starts Move Origin from its menu, opens the dialog and cancels it, reading the mode once in
// between and once afterwards. This tells an effect of opening from an effect of closing.
void TestDialogs::openingEndsTheClickMode() {
    QFETCH(QString, action);
    QFETCH(int, modeAfterCancel);
    driver->action("mnuMoveOrigin")->trigger();
    const QByteArray actionName = action.toLatin1();
    // No row expects -99, so the comparison below fails if the lambda is not run.
    int modeWhileOpen = -99;
    driver->WithDialog(actionName.constData(), [&](QDialog* dialog) {
        modeWhileOpen = driver->model().mouseMode;
        // Cancel, or the frame's close button, whichever the dialog names it.
        QPushButton* cancel = dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
        // Shape and Width call the button cmdCancel; Freedom Conditions, Applied Load and Design
        // Property call it cmdExit.
        if (cancel == nullptr) {
            cancel = dialog->findChild<QPushButton*>(QStringLiteral("cmdExit"));
        }
        cancel->click();
        QVERIFY(!dialog->isVisible());
    });
    QCOMPARE(modeWhileOpen, modeAfterCancel);
    // Cancelling does not bring back the mode that opening has ended.
    QCOMPARE(int(driver->model().mouseMode), modeAfterCancel);
    // No domain exists in this test, so this also shows that opening and cancelling do not raise
    // the domain warning.
    QVERIFY(capture->messages.empty());
}

// The adding options give positive modes, the deleting ones negative modes, and "Nothing" gives 0,
// which leaves no click mode in force.
void TestDialogs::shapeOptionsSetTheirModes_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("mode");
    QTest::newRow("Setup Design Domain") << "optDesignDomain" << 1;
    QTest::newRow("Add Design") << "optAddElements" << 2;
    QTest::newRow("Add Non-Design") << "optAddNonDesignElements" << 3;
    QTest::newRow("Delete Design Domain") << "optDeleteDesignDomain" << -1;
    QTest::newRow("Delete Structural Elements") << "optRemoveElements" << -2;
    QTest::newRow("Nothing") << "optDoNot" << 0;
}

// Confirms the Shape dialog with one option and checks that OK both sets the mode and starts the
// click sequence afresh.
void TestDialogs::shapeOptionsSetTheirModes() {
    QFETCH(QString, option);
    QFETCH(int, mode);
    driver->SetupDomain(0, 0, 300, 200);  // a domain over which a setup is allowed again
    // The local variable mode does not hide the namespace here, because a name before :: is looked
    // up among namespaces and types only. Mode and stage are set to values no row expects
    // afterwards, so that both changes can be seen.
    driver->model().mouseMode = mode::kMoveOrigin;
    driver->model().clickStage = 1;
    const QByteArray name = option.toLatin1();
    QVERIFY(driver->ConfirmDialog("mnuShape", name.constData()));
    QCOMPARE(int(driver->model().mouseMode), mode);
    // A first click left over from the earlier mode must not count as the first corner of the new
    // one. Cancel, by contrast, keeps the stage, as shapeCancelKeepsModeAndStage shows.
    QCOMPARE(driver->model().clickStage, Integer{0});
    QVERIFY(capture->messages.empty());
}

// The mode before and after differ where opening ends the mode, as with 9 to 0 for Freedom
// Conditions, or where the option is accepted, as with 0 to 1 for the domain setup.
void TestDialogs::toolsNeedADesignDomain_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("modeBefore");
    QTest::addColumn<int>("modeAfter");
    QTest::addColumn<bool>("warned");
    // Shape keeps the mode in force; the other two have ended it on opening.
    QTest::newRow("Shape, add design") << "mnuShape"
                                       << "optAddElements" << 9 << 9 << true;
    QTest::newRow("Shape, add non-design") << "mnuShape"
                                           << "optAddNonDesignElements" << 9 << 9 << true;
    QTest::newRow("Shape, delete domain") << "mnuShape"
                                          << "optDeleteDesignDomain" << 0 << 0 << true;
    QTest::newRow("Shape, remove") << "mnuShape"
                                   << "optRemoveElements" << 0 << 0 << true;
    QTest::newRow("Shape, setup needs none") << "mnuShape"
                                             << "optDesignDomain" << 0 << 1 << false;
    // Freedom Conditions asks for a domain even when its "Nothing" option is chosen, because that
    // option frees nodes by clicking. "Nothing" in Applied Load needs none.
    QTest::newRow("Freedom, any option") << "mnuFreedom"
                                         << "optFree" << 9 << 0 << true;
    QTest::newRow("Freedom, fix x") << "mnuFreedom"
                                    << "optFixX" << 0 << 0 << true;
    QTest::newRow("Applied Load, specify") << "mnuAppliedLoad"
                                           << "optLoadOn" << 9 << 0 << true;
    QTest::newRow("Applied Load, nothing") << "mnuAppliedLoad"
                                           << "optLoadOff" << 9 << 0 << false;
}

// Chooses an option and presses OK while no domain is defined, then checks the closing, the mode,
// the warning and the effect of a later click.
void TestDialogs::toolsNeedADesignDomain() {
    QFETCH(QString, action);
    QFETCH(QString, option);
    QFETCH(int, modeBefore);
    QFETCH(int, modeAfter);
    QFETCH(bool, warned);
    // Written straight into the model, so that a row can begin in any mode without going through
    // the menus.
    driver->model().mouseMode = static_cast<Integer>(modeBefore);
    const QByteArray actionName = action.toLatin1();
    const QByteArray optionName = option.toLatin1();
    bool closed = false;
    driver->WithDialog(actionName.constData(), [&](QDialog* dialog) {
        Child<QRadioButton>(dialog, optionName.constData())->click();
        Child<QPushButton>(dialog, "cmdOK")->click();
        closed = !dialog->isVisible();  // the dialog closes after the warning
    });
    QVERIFY(closed);
    QCOMPARE(int(driver->model().mouseMode), modeAfter);
    if (warned) {
        // The count is compared first: a failing QCOMPARE leaves the function, so messages[0] is
        // not read from an empty list.
        QCOMPARE(capture->messages.size(), std::size_t{1});
        QCOMPARE(capture->messages[0], kDomainWarning);
    } else {
        QVERIFY(capture->messages.empty());
    }
    // A click afterwards does what the mode in force does: nothing here.
    const std::vector<Message> before = capture->messages;
    // Rows that end in mode 1 or 9 skip this, since a click mode is in force there. For the others
    // the click must add no second warning and define no domain.
    if (modeAfter == 0) {
        driver->Click(50, 50);
        QCOMPARE(capture->messages, before);
        QCOMPARE(driver->model().domainDefined, kFalse);
    }
}

// Interrupts a rectangle after its first corner by opening and cancelling the dialog, then
// completes it to prove that mode, stage and first cell were all kept.
void TestDialogs::shapeCancelKeepsModeAndStage() {
    driver->SetupDomain(0, 0, 300, 200);
    driver->ConfirmDialog("mnuShape", "optAddElements");
    driver->Click(50, 50);  // first cell taken
    QCOMPARE(driver->model().clickStage, Integer{1});
    driver->WithDialog("mnuShape", [](QDialog* dialog) {
        // The dialog opens on "Nothing" although the adding mode is in force, so the marked option
        // does not tell the current mode.
        QVERIFY(Child<QRadioButton>(dialog, "optDoNot")->isChecked());
        Child<QRadioButton>(dialog, "optRemoveElements")->click();
        Child<QPushButton>(dialog, "cmdCancel")->click();
    });
    QCOMPARE(driver->model().mouseMode, mode::kAddDesign);
    QCOMPARE(driver->model().clickStage, Integer{1});
    driver->Click(250, 150);  // the rectangle is completed from the first cell
    // With elements of 100 the domain has 3 columns and 2 rows. The click at (250, 150) falls in
    // column 3 of row 2, and cellState takes the row first. Checking this and cell (1, 1) covers
    // both corners of the rectangle.
    QCOMPARE(driver->model().cellState(2, 3), Integer{1});
    QCOMPARE(driver->model().cellState(1, 1), Integer{1});
}

// "Nothing" has a mode of its own here, 14 rather than 0, because clicks in it release nodes.
void TestDialogs::freedomOptionsSetTheirModes_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("mode");
    QTest::newRow("X-Displacement Fixed") << "optFixX" << 11;
    QTest::newRow("Y-Displacement Fixed") << "optFixY" << 12;
    QTest::newRow("All Displacement Fixed") << "optFixXY" << 13;
    QTest::newRow("Nothing frees") << "optFree" << 14;
}

void TestDialogs::freedomOptionsSetTheirModes() {
    QFETCH(QString, option);
    QFETCH(int, mode);
    // Without a domain OK would raise the warning and leave mode 0, as toolsNeedADesignDomain
    // checks.
    driver->SetupDomain(0, 0, 300, 200);
    driver->WithDialog("mnuFreedom", [](QDialog* dialog) {
        // No button is clicked in this lambda, so the test counts on WithDialog to end the dialog
        // before ConfirmDialog opens it again.
        QVERIFY(Child<QRadioButton>(dialog, "optFree")->isChecked());
    });
    const QByteArray name = option.toLatin1();
    QVERIFY(driver->ConfirmDialog("mnuFreedom", name.constData()));
    QCOMPARE(int(driver->model().mouseMode), mode);
    QVERIFY(capture->messages.empty());
}

// Covers the route from model to text boxes, back through OK, and on to a clicked node. The option
// decides whether clicks apply the load, not whether the components are stored.
void TestDialogs::appliedLoadStoresComponentsWhateverTheOption() {
    ModelState& m = driver->model();
    // Set before the dialog opens, to show that the boxes are filled from the model and that 250
    // appears without decimals.
    m.loadX = -1.5;
    m.loadY = 250;
    driver->WithDialog("mnuAppliedLoad", [](QDialog* dialog) {
        QCOMPARE(Child<QLineEdit>(dialog, "txtLoadX")->text(), QStringLiteral("-1.5"));
        QCOMPARE(Child<QLineEdit>(dialog, "txtLoadY")->text(), QStringLiteral("250"));
        QVERIFY(Child<QRadioButton>(dialog, "optLoadOff")->isChecked());
    });

    // "Nothing": the components are stored and shown, but clicks do not apply them.
    driver->SetupDomain(0, 0, 300, 200);
    driver->ConfirmDialog(
        "mnuAppliedLoad", "optLoadOff",
        {{"txtLoadX", QStringLiteral("12.5")}, {"txtLoadY", QStringLiteral("-3")}});
    QCOMPARE(m.loadX, 12.5);
    QCOMPARE(m.loadY, -3.0);
    QCOMPARE(m.mouseMode, Integer{0});
    QCOMPARE(driver->StatusText(), QStringLiteral("x方向荷重成分 = 12.5N   y方向荷重成分 = -3N"));
    // The domain of 300 by 200 has 4 nodes in a row, numbered along x first. The point (100, 100)
    // is the second node of the second row, so its number is 4 + 2 = 6.
    driver->Click(100, 100);
    QCOMPARE(m.nodeLoad(6, 1), 0.0);

    // "Specify the applied loads": clicks apply the components last confirmed.
    driver->ConfirmDialog(
        "mnuAppliedLoad", "optLoadOn",
        {{"txtLoadX", QStringLiteral("  2E3xyz")}, {"txtLoadY", QStringLiteral("")}});
    QCOMPARE(m.mouseMode, mode::kLoad);
    driver->Click(100, 100);
    // "  2E3xyz" is read as 2000: leading blanks are skipped and reading stops at the first
    // character that cannot belong to the number. The empty box counts as 0, which replaces the -3
    // stored before.
    QCOMPARE(m.nodeLoad(6, 1), 2000.0);
    QCOMPARE(m.nodeLoad(6, 2), 0.0);
    QVERIFY(capture->messages.empty());
}

// Text typed into a box must not reach the model until OK is pressed, and cancelling must not
// write the status line. The marker text set here would reveal such a write.
void TestDialogs::appliedLoadCancelKeepsComponents() {
    ModelState& m = driver->model();
    m.loadX = 7;
    driver->window->SetStatusText(QStringLiteral("status before"));
    driver->WithDialog("mnuAppliedLoad", [](QDialog* dialog) {
        MainWindowDriver::Type(Child<QLineEdit>(dialog, "txtLoadX"), QStringLiteral("99"));
        Child<QPushButton>(dialog, "cmdExit")->click();
    });
    QCOMPARE(m.loadX, 7.0);
    QCOMPARE(driver->StatusText(), QStringLiteral("status before"));
}

// First checks the starting values shown in the boxes, then confirms text that is only partly
// numeric, and finally cancels a changed value.
void TestDialogs::materialReadsNumbersLeniently() {
    ModelState& m = driver->model();
    driver->WithDialog("mnuMaterial", [](QDialog* dialog) {
        QCOMPARE(Child<QLineEdit>(dialog, "txtEmod")->text(), QStringLiteral("210000"));
        QCOMPARE(Child<QLineEdit>(dialog, "txtThickness")->text(), QStringLiteral("1"));
        QCOMPARE(Child<QLineEdit>(dialog, "txtPoison")->text(), QStringLiteral("0.3"));
    });
    // The dialog offers no options to choose from, hence the null option name.
    driver->ConfirmDialog("mnuMaterial", nullptr,
                          {{"txtEmod", QStringLiteral("12.5e3")},
                           {"txtThickness", QStringLiteral("abc")},
                           {"txtPoison", QStringLiteral(" .25mm")}});
    QCOMPARE(m.youngModulus, 12500.0);
    // "abc" has no leading number and is stored as 0 without a message. A zero thickness is thus
    // accepted here, while the width dialog refuses a zero. " .25mm" gives 0.25, as the unit after
    // the number is ignored.
    QCOMPARE(m.thickness, 0.0);
    QCOMPARE(m.poissonRatio, 0.25);
    QCOMPARE(driver->StatusText(),
             QStringLiteral("ヤング率 = 12500MPa  板厚 = 0mm  ポアソン比 = 0.25"));
    QVERIFY(capture->messages.empty());

    // Cancel keeps the values and the status line.
    driver->WithDialog("mnuMaterial", [](QDialog* dialog) {
        MainWindowDriver::Type(Child<QLineEdit>(dialog, "txtEmod"), QStringLiteral("5"));
        Child<QPushButton>(dialog, "cmdExit")->click();
    });
    QCOMPARE(m.youngModulus, 12500.0);
    QCOMPARE(driver->StatusText(),
             QStringLiteral("ヤング率 = 12500MPa  板厚 = 0mm  ポアソン比 = 0.25"));
}

// Names the number boxes of the two dialogs one by one, so that the range check is proved for each
// of them separately.
void TestDialogs::tooLargeNumbersAreRefusedAndTheDialogStaysOpen_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("box");
    QTest::newRow("load x") << "mnuAppliedLoad"
                            << "txtLoadX";
    QTest::newRow("load y") << "mnuAppliedLoad"
                            << "txtLoadY";
    QTest::newRow("modulus") << "mnuMaterial"
                             << "txtEmod";
    QTest::newRow("thickness") << "mnuMaterial"
                               << "txtThickness";
    QTest::newRow("poisson") << "mnuMaterial"
                             << "txtPoison";
}

// Types -1e999, whose magnitude is far beyond the largest double of about 1.8e308, and expects one
// message, an open dialog and an unchanged model.
void TestDialogs::tooLargeNumbersAreRefusedAndTheDialogStaysOpen() {
    QFETCH(QString, action);
    QFETCH(QString, box);
    ModelState& m = driver->model();
    // This has to be a copy, since m is a reference to the live model and would change along with
    // it.
    const ModelState before = m;
    const QString status = driver->StatusText();
    const QByteArray actionName = action.toLatin1();
    const QByteArray boxName = box.toLatin1();
    bool stayedOpen = false;
    driver->WithDialog(actionName.constData(), [&](QDialog* dialog) {
        MainWindowDriver::Type(Child<QLineEdit>(dialog, boxName.constData()),
                               QStringLiteral("-1e999"));
        Child<QPushButton>(dialog, "cmdOK")->click();
        stayedOpen = dialog->isVisible();
    });
    QVERIFY(stayedOpen);
    QCOMPARE(capture->messages.size(), std::size_t{1});
    QCOMPARE(capture->messages[0].title, std::string("警告"));
    // All five values are compared in every row, so a refusal in one box must not let the values
    // of the other boxes through either.
    QCOMPARE(m.loadX, before.loadX);
    QCOMPARE(m.loadY, before.loadY);
    QCOMPARE(m.youngModulus, before.youngModulus);
    QCOMPARE(m.thickness, before.thickness);
    QCOMPARE(m.poissonRatio, before.poissonRatio);
    QCOMPARE(driver->StatusText(), status);
}

// Confirms a new width and element size over an existing domain and follows the effect on the
// model, the view, the status line and the drawn canvas.
void TestDialogs::widthDialogSetsViewAndGrid() {
    ModelState& m = driver->model();
    driver->SetupDomain(0, 0, 300, 200);
    driver->WithDialog("mnuWidth", [](QDialog* dialog) {
        QCOMPARE(Child<QLineEdit>(dialog, "txtWidth")->text(), QStringLiteral("2000"));
        QCOMPARE(Child<QLineEdit>(dialog, "txtUnitGrid")->text(), QStringLiteral("100"));
    });
    driver->ConfirmDialog(
        "mnuWidth", nullptr,
        {{"txtWidth", QStringLiteral("4000")}, {"txtUnitGrid", QStringLiteral("262.5")}});
    QVERIFY(capture->messages.empty());
    QCOMPARE(m.areaWidth, 4000.0F);
    QCOMPARE(m.elementSize, 262.5F);
    QCOMPARE(driver->StatusText(), QStringLiteral("Width = 4000mm  Element Size = 262.5mm"));
    const WindowLayout& layout = driver->window->layout();
    // The height follows from the width and the shape of the canvas. On a canvas of 800 by 600
    // pixels, for example, a width of 4000 would give 4000 * 600 / 800 = 3000.
    QCOMPARE(m.areaHeight, static_cast<Single>(4000.0F * static_cast<Single>(layout.canvasHeight) /
                                               static_cast<double>(layout.canvasWidth)));
    // The origin lies in the middle of the new width, 4000 / 2 = 2000, with a tolerance of less
    // than 1.
    QVERIFY(std::abs(m.originX - 2000.0F) < 1.0F);
    // The domain keeps its geometry; the model was redrawn at the new scale.
    QCOMPARE(m.domainXMax, 300.0F);
    // The last node still lies on the right edge at 300, although the new element size of 262.5
    // does not divide the domain evenly. The existing nodes are not laid out anew.
    QCOMPARE(m.nodeXY(m.nodeCount, 1), 300.0);
    // The point (120, 120) lies inside the domain, which runs from 0 to 300 and from 0 to 200, and
    // is white. The point (-120, 120) lies to its left and shows the colour of the surroundings.
    QCOMPARE(driver->CanvasColor(120, 120), QColor(255, 255, 255));
    QCOMPARE(driver->CanvasColor(-120, 120), QColor(255, 255, 128));
}

// Each row spoils one box and leaves a usable value in the other, so the refusal can be put down
// to a single cause.
void TestDialogs::unusableWidthOrElementSizeIsRefused_data() {
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("elementSize");
    QTest::newRow("zero width") << "0"
                                << "100";
    QTest::newRow("negative width") << "-500"
                                    << "100";
    QTest::newRow("width not a number") << "wide"
                                        << "100";
    // 1e39 is an ordinary double but exceeds the largest Single of about 3.4e38, so checking the
    // range of double alone would not catch it.
    QTest::newRow("width beyond a Single") << "1e39"
                                           << "100";
    QTest::newRow("zero element size") << "2000"
                                       << "0";
    QTest::newRow("negative element size") << "2000"
                                           << "-10";
    // 1e-50 is greater than zero as a double but becomes 0 when narrowed to a Single, so the sign
    // has to be judged after narrowing.
    QTest::newRow("element size below a Single") << "2000"
                                                 << "1e-50";
    QTest::newRow("element size infinite") << "2000"
                                           << "1e999";
}

// Presses OK twice in the same dialog: first with the unusable pair, which must change nothing,
// then with corrected values, which must be taken.
void TestDialogs::unusableWidthOrElementSizeIsRefused() {
    QFETCH(QString, width);
    QFETCH(QString, elementSize);
    ModelState& m = driver->model();
    const Single areaHeight = m.areaHeight;
    const QString status = driver->StatusText();
    // QImage shares its pixels until one side is painted on, so this copy keeps the picture as it
    // was even if the canvas is redrawn.
    const QImage canvas = driver->window->picCanvas()->surface().image();
    bool stayedOpen = false;
    driver->WithDialog("mnuWidth", [&](QDialog* dialog) {
        MainWindowDriver::Type(Child<QLineEdit>(dialog, "txtWidth"), width);
        MainWindowDriver::Type(Child<QLineEdit>(dialog, "txtUnitGrid"), elementSize);
        Child<QPushButton>(dialog, "cmdOK")->click();
        stayedOpen = dialog->isVisible();
        // Corrected in the open dialog, the values are taken.
        MainWindowDriver::Type(Child<QLineEdit>(dialog, "txtWidth"), QStringLiteral("1000"));
        MainWindowDriver::Type(Child<QLineEdit>(dialog, "txtUnitGrid"), QStringLiteral("50"));
        // Checked after the corrected text is typed but before the second OK. Neither the refused
        // attempt nor the typing may have touched the model, the status line or the canvas.
        QCOMPARE(m.areaWidth, 2000.0F);
        QCOMPARE(m.elementSize, 100.0F);
        QCOMPARE(m.areaHeight, areaHeight);
        QCOMPARE(driver->StatusText(), status);
        QCOMPARE(driver->window->picCanvas()->surface().image(), canvas);
        Child<QPushButton>(dialog, "cmdOK")->click();
    });
    QVERIFY(stayedOpen);
    // The single message belongs to the first OK; the second must pass without one.
    QCOMPARE(capture->messages.size(), std::size_t{1});
    QCOMPARE(capture->messages[0].title, std::string("警告"));
    QCOMPARE(m.areaWidth, 1000.0F);
    QCOMPARE(m.elementSize, 50.0F);
}

// Supplies main() with the application object that widgets need. The .moc file is included below
// because a class with Q_OBJECT defined in a source file needs its generated code in the same
// unit.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
