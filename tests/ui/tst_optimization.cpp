// The run-control dialog and the parameter dialog on their own.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <string>
#include <vector>

#include "model/ModelState.h"
#include "model/NumberText.h"
#include "ui/LayoutUnits.h"
#include "ui/MessageBox.h"
#include "ui/frmController.h"
#include "ui/frmOptimization.h"

using namespace vost;

class TestOptimization : public QObject {
    Q_OBJECT

  private:
    std::vector<Message> messages_;

    template <class T>
    static T* Child(QWidget* parent, const char* name) {
        auto* child = parent->findChild<T*>(QString::fromLatin1(name));
        if (child == nullptr)
            qFatal("no control %s", name);
        return child;
    }

  private slots:
    void init() {
        messages_.clear();
        SetMessageHook([this](QWidget*, const Message& message) { messages_.push_back(message); });
    }
    void cleanup() { SetMessageHook({}); }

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
        QVERIFY(messages_.empty());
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
        QCOMPARE(messages_.size(), size_t(1));
        QCOMPARE(QString::fromStdString(messages_[0].title), QStringLiteral("警告"));
        QVERIFY(!messages_[0].text.empty());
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
};

QTEST_MAIN(TestOptimization)
#include "tst_optimization.moc"
