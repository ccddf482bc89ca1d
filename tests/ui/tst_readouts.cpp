// The Values and Graphics dialogs on their own.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "model/ModelState.h"
#include "ui/LayoutUnits.h"
#include "ui/frmImageIndicator.h"
#include "ui/frmValueIndicator.h"

using namespace vost;

class TestReadouts : public QObject {
    Q_OBJECT

  private:
    template <class T>
    static T* Child(QWidget* parent, const QString& name) {
        auto* child = parent->findChild<T*>(name);
        if (child == nullptr)
            qFatal("no control %s", qPrintable(name));
        return child;
    }
    // A click on the option's indicator: an option reacts only to its indicator and caption.
    static void Choose(QRadioButton* option) {
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
    }

  private slots:
    void valuesLayout() {
        ModelState model;
        frmValueIndicator dialog(model);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Values"));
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
        QTest::newRow("potential") << "optNeuronValue"
                                   << "cmdOK" << 8 << 7;
        QTest::newRow("load") << "optLoadValue"
                              << "cmdOK" << 5 << 8;
        QTest::newRow("nothing keeps a read-out") << "optDoNot"
                                                  << "cmdOK" << 6 << 6;
        QTest::newRow("nothing keeps an editing tool") << "optDoNot"
                                                       << "cmdOK" << 2 << 2;
        QTest::newRow("cancel") << "optStressValue"
                                << "cmdExit" << 9 << 9;
    }
    void valuesSetMode() {
        QFETCH(QString, option);
        QFETCH(QString, button);
        QFETCH(int, before);
        QFETCH(int, after);
        ModelState model;
        model.mouseMode = static_cast<Integer>(before);
        frmValueIndicator dialog(model);
        dialog.show();
        QVERIFY(Child<QRadioButton>(&dialog, "optDoNot")->isChecked());
        QCOMPARE(int(model.mouseMode), before);  // opening does not reset the mode
        Choose(Child<QRadioButton>(&dialog, option));
        QVERIFY(Child<QRadioButton>(&dialog, option)->isChecked());
        QTest::mouseClick(Child<QPushButton>(&dialog, button), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(int(model.mouseMode), after);
    }

    void graphicsLayout() {
        ModelState model;
        frmImageIndicator dialog(model, {});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Graphics"));
        QCOMPARE(dialog.size(), QSize(UnitsToPixels(3345), UnitsToPixels(2760)));
        QCOMPARE(Child<QRadioButton>(&dialog, "optNeuronValue")->geometry(),
                 LayoutRect(240, 1200, 3015, 255));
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
        if (draws > 0)
            QCOMPARE(modeWhenDrawn, after);  // the map drawn is the one stored
    }
};

QTEST_MAIN(TestReadouts)
#include "tst_readouts.moc"
