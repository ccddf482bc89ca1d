// Every message the window and its dialogs show on their own, reached through the menus as a
// user reaches it, with its title and whole text: the design-domain warning, the refused
// values of the dialogs, analysis failures, the second Record history, and file and drawing
// failures when opening and saving; the same in English, once chosen.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

#include "MainWindowDriver.h"
#include "UnreliableModels.h"
#include "WorkedExampleModel.h"
#include "model/IndexedArray.h"
#include "ui/WindowLanguage.h"
#include "ui/frmConvergence.h"

using vost::Message;
using vost::testing::CapturedWindowFixture;
using vost::testing::MainWindowDriver;

using TextBoxes = std::vector<std::pair<const char*, QString>>;
// The alias is needed because the comma inside std::pair<const char*, QString> would split the
// macro's single argument. Declaring the type lets it serve as a QTest data column, and the macro
// has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(TextBoxes)

namespace {

// Opening and saving failures both begin with these words; the tests append the reason and the
// full path or the record.
const QString kFileFailure =
    QStringLiteral("ファイルを開くときにエラーが発生しました。\nファイルを選んでください。\n");

// The worked example of a two-cell model, with node 2 moved absurdly far out: it reads (the
// coordinate fits its Double field) but cannot be drawn in single precision.
// The origin of the view at 3e38 widths: a single value, but beyond what the view can map.
const QByteArray kFarNodeModel = QByteArray(vost::testing::kWorkedExampleText)
                                     .replace("      0.5,      0.5\r\n", "      3e38,     0.5\r\n");

}  // namespace

// Each test drives a real window through its menu actions and then reads what the fixture captured
// instead of a box on screen. A captured message holds its Japanese title and text;
// vost::ShownWords gives the words for the language in force, so the Japanese tests compare the
// stored strings and the English ones go through ShownWords.
class TestMessages : public QObject, public CapturedWindowFixture {
    Q_OBJECT

  private:
    QTemporaryDir dir;
    QString oldCurrent;

    // The count is compared first, because a failing QCOMPARE returns and so keeps messages[0]
    // from being read on an empty list. That return leaves only this helper, not the calling test.
    // Nothing is cleared here, so the one message must be the only one since the window opened or
    // the test last cleared the list.
    void ExpectOneMessage(const QString& title, const QString& text) {
        QCOMPARE(capture->messages.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(capture->messages[0].title), title);
        QCOMPARE(QString::fromStdString(capture->messages[0].text), text);
    }

    // Types the file name into the Open or Save dialog of the menu item and presses its
    // button; the dialog stays open after a failure and is then cancelled.
    // English for the messages while it lives, Japanese again after it.
    struct EnglishWindow {
        // Use it as a named local: the destructor then restores Japanese also when a failing check
        // returns early from the test, and the tests that follow still find the language they
        // expect.
        EnglishWindow() { vost::KeepWindowLanguage(vost::Language::English); }
        ~EnglishWindow() { vost::KeepWindowLanguage(vost::Language::Japanese); }
        // Copying is ruled out because the copy's destructor would switch back to Japanese while
        // the first object still lives.
        EnglishWindow(const EnglishWindow&) = delete;
        EnglishWindow& operator=(const EnglishWindow&) = delete;
    };

    // findChildren also lists charts that are hidden, so visibility decides which one the menu
    // action has just shown.
    vost::frmConvergence* OpenChart() {
        driver->action("mnuConvergenceChart")->trigger();
        for (auto* chart : driver->window->findChildren<vost::frmConvergence*>())
            if (chart->isVisible())
                return chart;
        return nullptr;
    }

    // A relative name is resolved against the working directory, which initTestCase moved into the
    // temporary folder; the messages then show the full path under dir.
    void UseFileDialog(const char* action, const char* button, const QString& name) {
        driver->WithDialog(action, [&](QDialog* dialog) {
            MainWindowDriver::Child<QLineEdit>(dialog, "txtFileName")->setText(name);
            QTest::mouseClick(MainWindowDriver::Child<QPushButton>(dialog, button), Qt::LeftButton);
        });
    }

  private slots:
    // Runs once before all tests. The old working directory is noted before it is changed, so that
    // cleanupTestCase can go back to it. The two model files written here are only read by the
    // tests, so every test can rely on them.
    void initTestCase() {
        QVERIFY(dir.isValid());
        oldCurrent = QDir::currentPath();
        QDir::setCurrent(dir.path());  // the file dialogs and History.tmp start here
        QFile far(dir.filePath(QStringLiteral("far.model")));
        QVERIFY(far.open(QIODevice::WriteOnly));
        far.write(kFarNodeModel);
        far.close();
        QFile beyond(dir.filePath(QStringLiteral("beyond.model")));
        QVERIFY(beyond.open(QIODevice::WriteOnly));
        // 1e308 still fits a Double (up to about 1.8e308) but not a Single (up to about 3.4e38),
        // whereas the 3e38 of far.model fits both. That difference makes this file fail while it
        // is read and the other only when it is drawn. The file is closed by the destructor of
        // beyond when this function returns.
        beyond.write(QByteArray(kFarNodeModel).replace("2,        100,", "2,        1e308,"));
    }
    // The working directory must leave the temporary folder before dir is destroyed and removes
    // it, since some platforms refuse to delete a folder in use.
    void cleanupTestCase() { QDir::setCurrent(oldCurrent); }
    // Qt Test calls init and cleanup around each test function and each data row, so no row sees
    // the model or the messages of the one before.
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void dialogRefusesItsInput_data() {
        using Texts = TextBoxes;
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("option");
        QTest::addColumn<Texts>("texts");
        QTest::addColumn<QString>("text");
        // The leading line break belongs to the message and is compared with the rest of it.
        const QString domainFirst = QStringLiteral("\n設計領域をはじめに入力してください。");
        QTest::newRow("cell tool without a domain") << "mnuShape"
                                                    << "optAddElements" << Texts{} << domainFirst;
        QTest::newRow("support tool without a domain") << "mnuFreedom"
                                                       << "optFixXY" << Texts{} << domainFirst;
        QTest::newRow("load tool without a domain") << "mnuAppliedLoad"
                                                    << "optLoadOn" << Texts{} << domainFirst;
        // No domain exists here either, yet with optLoadOff the expected text is about the value,
        // not the domain warning that optLoadOn brings in the row above. 1e400 exceeds the largest
        // double, about 1.8e308.
        QTest::newRow("load beyond the double range")
            << "mnuAppliedLoad"
            << "optLoadOff" << TextBoxes{{"txtLoadX", "1e400"}}
            << "荷重成分の値が大きすぎて扱えません。\n有限の数値を入力してください。";
        // The minus sign covers overflow on the negative side.
        QTest::newRow("modulus beyond the double range")
            << "mnuMaterial"
            << "" << TextBoxes{{"txtEmod", "-1e999"}}
            << "材料定数の値が大きすぎて扱えません。\n有限の数値を入力してください。";
        // 1e39 is an ordinary double, but above the Single limit of about 3.4e38, so it is the
        // narrower field that refuses it.
        QTest::newRow("target stress beyond single precision")
            << "mnuDrivingParameter"
            << "" << TextBoxes{{"txtDpStress", "1e39"}}
            << "目標応力の値が大きすぎます。\n有限の数値を入力してください。";
        // One more than 32767, the upper limit that the message names.
        QTest::newRow("epsilon beyond the Integer range")
            << "mnuDrivingParameter"
            << "" << TextBoxes{{"txtDpEpsilon", "32768"}}
            << "しきい値 Epsilon は -32768 から 32767 までの整数で入力してください。";
        QTest::newRow("lambda beyond single precision")
            << "mnuDrivingParameter"
            << "" << TextBoxes{{"txtDpLambda", "1e39"}}
            << "忘却係数 Lambda は 0 より大きく 1 以下の値で入力してください。";
        // Lambda has two refusals: 1e39 above, which no Single can hold, gets the allowed range
        // alone, while 0 fits the field but breaks the rule, and its text quotes the current
        // value.
        QTest::newRow("lambda zero")
            << "mnuDrivingParameter"
            << "" << TextBoxes{{"txtDpLambda", "0"}}
            << "忘却係数 Lambda は 0 より大きく 1 以下の値にしてください (現在の値: 0)。\n"
               "最適化パラメータを見直してください。";
        // Zero is the boundary itself: the width has to be strictly greater than 0.
        QTest::newRow("zero width")
            << "mnuWidth"
            << "" << TextBoxes{{"txtWidth", "0"}}
            << "表示領域の幅が正しくありません。\n0より大きい数値をmm単位で入力してください。";
        QTest::newRow("element size not a number")
            << "mnuWidth"
            << "" << TextBoxes{{"txtUnitGrid", "abc"}}
            << "要素サイズが正しくありません。\n0より大きい数値をmm単位で入力してください。";
    }
    void dialogRefusesItsInput() {
        using Texts = TextBoxes;
        QFETCH(QString, action);
        QFETCH(QString, option);
        QFETCH(Texts, texts);
        QFETCH(QString, text);
        // The byte arrays are named so that the pointers from constData stay valid during the call
        // to ConfirmDialog. An empty option is passed as nullptr, for the dialogs where the row
        // chooses no option.
        const QByteArray actionName = action.toLatin1(), optionName = option.toLatin1();
        driver->ConfirmDialog(actionName.constData(),
                              option.isEmpty() ? nullptr : optionName.constData(), texts);
        ExpectOneMessage(QStringLiteral("警告"), text);
    }

    // A domain alone gives cells but no material, so there is no free node direction to solve for
    // and the analysis is refused before it has a result.
    void analysisWithoutMaterialIsRefused() {
        driver->SetupDomain(0, 0, 400, 200);
        driver->action("mnuStressAnalysis")->trigger();
        ExpectOneMessage(
            QStringLiteral("警告"),
            QStringLiteral("解析できません。材料のある要素に、拘束されていない節点方向が"
                           "ありません。要素を追加するか、拘束を見直してください。"));
    }

    void analysisOfAStructureHeldTooLooselyWarnsAfterTheMap() {
        // Held in y at one node only: the structure can slide and turn.
        driver->SetupDomain(0, 0, 400, 200);
        driver->EditCells("optAddElements", 50, 50, 350, 150);
        driver->ConfirmDialog("mnuFreedom", "optFixY");
        driver->Click(0, 0);
        // The load of 100 acts along x at (400, 200), while the only support, at (0, 0), holds y.
        // Nothing resists the sliding, which is what keeps the iteration from converging.
        driver->ConfirmDialog(
            "mnuAppliedLoad", "optLoadOn",
            {{"txtLoadX", QStringLiteral("100")}, {"txtLoadY", QStringLiteral("0")}});
        driver->Click(400, 200);
        // Drops whatever the set-up steps may have said, so that the count of one concerns the
        // analysis alone.
        capture->messages.clear();
        driver->action("mnuStressAnalysis")->trigger();
        // The analysis completes, its map and volume are shown, then the warning.
        ExpectOneMessage(
            QStringLiteral("警告"),
            QStringLiteral("解析の反復計算が収束しませんでした。結果は信頼できません。\n"
                           "構造が剛体移動しないように拘束されているか、"
                           "角の節点だけでつながった部分がないか確認してください。"));
        // The volume in the status line shows that the result was still delivered; an outright
        // refusal would not have written it.
        QVERIFY(driver->StatusText().startsWith(QStringLiteral("  Volume = ")));
    }

    // The list is checked as empty after the analysis and again after the first mnuHistory, so the
    // message compared at the end can only come from the second one.
    void secondRecordHistoryIsRefused() {
        driver->BuildCantilever();
        driver->action("mnuStressAnalysis")->trigger();
        QVERIFY(capture->messages.empty());
        driver->action("mnuHistory")->trigger();
        QVERIFY(capture->messages.empty());
        driver->action("mnuHistory")->trigger();
        ExpectOneMessage(QStringLiteral("警告"), QStringLiteral("すでに履歴を記録しています。"));
        driver->action("mnuClear")->trigger();  // closes History.tmp before the folder goes
    }

    void openingAMissingFileIsRefused() {
        UseFileDialog("mnuOpen", "cmdOpen", QStringLiteral("nothere.model"));
        ExpectOneMessage(QStringLiteral("データ読込"),
                         kFileFailure + "ファイルがありません: " + dir.filePath("nothere.model"));
    }

    // The parent folder nodir does not exist, so the file cannot be created. A failed save carries
    // the same title as a failed open.
    void savingIntoAMissingFolderIsRefused() {
        UseFileDialog("mnuSave", "cmdSave", QStringLiteral("nodir/x.model"));
        ExpectOneMessage(QStringLiteral("データ読込"), kFileFailure + "ファイルを作成できません: " +
                                                           dir.filePath("nodir/x.model"));
    }

    void openingAModelThatCannotBeDrawnSaysSo() {
        UseFileDialog("mnuOpen", "cmdOpen", QStringLiteral("far.model"));
        ExpectOneMessage(
            QStringLiteral("描画中"),
            QStringLiteral(
                "表示範囲の原点が有限の値ではありません。\nモデルを再検討してください。"));
        // Two cells side by side have 3 x 2 = 6 nodes, so the whole model was taken although the
        // drawing failed. QCOMPARE needs the same type on both sides, hence vost::Integer.
        QCOMPARE(driver->model().nodeCount, vost::Integer{6});  // read, and still usable
    }

    void openingAModelWithACoordinateBeyondTheSingleRangeIsRefused() {
        UseFileDialog("mnuOpen", "cmdOpen", QStringLiteral("beyond.model"));
        ExpectOneMessage(
            QStringLiteral("データ読込"),
            kFileFailure +
                "第10レコード (10行目): 節点 2 の座標 1e308 は表示できる範囲を超えています。");
        QCOMPARE(driver->model().nodeCount, vost::Integer{0});  // nothing of the file taken
    }

    // Japanese as the window always spoke; English once chosen (vost --lang en), and kept.
    void messagesShowInTheLanguageKeptInTheSettings() {
        UseFileDialog("mnuOpen", "cmdOpen", QStringLiteral("nothere.model"));
        QCOMPARE(capture->messages.size(), std::size_t{1});
        // One captured message is kept and worded twice, which shows that the language is applied
        // when the words are asked for, not when the message is made.
        const vost::Message shown = capture->messages[0];
        QCOMPARE(vost::WindowLanguage(), vost::Language::Japanese);
        QCOMPARE(vost::ShownWords(shown).first, QStringLiteral("データ読込"));
        vost::KeepWindowLanguage(vost::Language::English);
        QCOMPARE(vost::WindowLanguage(), vost::Language::English);
        const auto [title, text] = vost::ShownWords(shown);
        QCOMPARE(title, QStringLiteral("Model file"));
        QCOMPARE(text, QStringLiteral("An error occurred with the file.\nPlease choose a file.\n"
                                      "The file does not exist: ") +
                           dir.filePath("nothere.model"));
        // The language outlives the window, so it is put back for the tests that follow; the words
        // must then equal the stored text again.
        vost::KeepWindowLanguage(vost::Language::Japanese);
        QCOMPARE(vost::ShownWords(shown).second, QString::fromStdString(shown.text));
    }

    // What the window says on its own (its dialogs' refusals, drawing and chart failures, the
    // question before changes are lost, the end of an unreliable run, a failure that escaped
    // the core) speaks English once English is chosen.
    void windowMessagesSpeakEnglishOnceChosen() {
        const EnglishWindow english;
        struct Case {
            const char* what;
            std::function<void()> drive;
            QString title;
            QString text;
        };
        const QString chartText = dir.filePath(QStringLiteral("chart.txt"));
        // The order matters, since all cases share one window. The domain warning needs a window
        // without a model, so it comes first; the refused values leave nothing behind; far.model
        // is then read and stays loaded for the chart case and for the question after the loop.
        const Case cases[] = {
            {"cell tool without a domain",
             [&] { driver->ConfirmDialog("mnuShape", "optAddElements"); }, "Warning",
             "\nPlease enter the design domain first."},
            {"zero width",
             [&] {
                 driver->ConfirmDialog("mnuWidth", nullptr, TextBoxes{{"txtWidth", "0"}});
             },
             "Warning",
             "The width of the view is not valid.\nEnter a number greater than 0, in mm."},
            {"load beyond the double range",
             [&] {
                 driver->ConfirmDialog("mnuAppliedLoad", "optLoadOff",
                                       TextBoxes{{"txtLoadX", "1e400"}});
             },
             "Warning", "A load component is too large to be handled.\nEnter a finite number."},
            {"modulus beyond the double range",
             [&] {
                 driver->ConfirmDialog("mnuMaterial", nullptr, TextBoxes{{"txtEmod", "-1e999"}});
             },
             "Warning", "A material constant is too large to be handled.\nEnter a finite number."},
            {"a model that cannot be drawn",
             [&] { UseFileDialog("mnuOpen", "cmdOpen", QStringLiteral("far.model")); }, "Drawing",
             "The origin of the view is not finite.\nPlease review the model."},
            {"a chart in a format it has not", [&] { QVERIFY(!OpenChart()->SaveImage(chartText)); },
             "Warning", "The chart is saved as PNG or SVG.\n" + chartText},
        };
        for (const Case& c : cases) {
            capture->messages.clear();
            c.drive();
            // The list was cleared before the case, so exactly one message must come from it;
            // c.what names the failing case, as these are not separate data rows.
            QVERIFY2(capture->messages.size() == 1, c.what);
            const auto [title, text] = vost::ShownWords(capture->messages[0]);
            QCOMPARE(title, c.title);
            QCOMPARE(text, c.text);
        }

        // The model read above, changed.
        driver->ConfirmDialog("mnuMaterial", nullptr, TextBoxes{{"txtEmod", "70000"}});
        driver->action("mnuClear")->trigger();
        // Questions are captured apart from messages and are not cleared in the loop, so a count
        // of one also shows that none of the cases above asked anything.
        QCOMPARE(capture->questions.size(), std::size_t{1});
        QCOMPARE(vost::ShownWords(capture->questions[0]),
                 std::pair(QStringLiteral("Warning"),
                           QStringLiteral("The model has been changed.\nSave the changes?")));

        // The kind of exception picks the text: a general one has its what() quoted in brackets,
        // while an IndexError gets a sentence of its own and "index 9" does not appear.
        const std::runtime_error escaped("bad row");
        QCOMPARE(vost::ShownWords(vost::UnexpectedFailure(escaped)).second,
                 QStringLiteral("The operation could not be continued. (bad row)\n"
                                "Please review the model."));
        QCOMPARE(vost::ShownWords(vost::UnexpectedFailure(vost::IndexError("index 9"))).second,
                 QStringLiteral("An array was accessed outside its range.\nPlease review the "
                                "model."));
    }

    void unreliableRunEndsWithItsSummaryInEnglish() {
        const EnglishWindow english;
        vost::ModelState built = vost::unreliable::HeldBeamWithALooseBlock();
        // The assignment below replaces the whole model, view included, so the window's own view
        // values are copied into the built one first.
        built.areaWidth = driver->model().areaWidth;
        built.originRatioX = driver->model().originRatioX;
        built.originRatioY = driver->model().originRatioY;
        driver->model() = std::move(built);
        driver->window->RefreshView();
        driver->window->DrawCanvas();
        driver->action("mnuStressAnalysis")->trigger();
        // The analysis command gives its own warning about the loose block; it is removed so that
        // only the summary of the run is counted.
        capture->messages.clear();
        // The limit of 2 lets the run end by itself after steps 0 and 1. Both are unreliable,
        // which is why the summary speaks of 2 steps, the first being step 0.
        driver->window->SetStoppingRules(vost::StoppingRules{2, {}});
        driver->window->StartAutomatic();
        QVERIFY(vost::testing::RunEnds(driver->model()));
        QCOMPARE(capture->messages.size(), std::size_t{1});
        const auto [title, text] = vost::ShownWords(capture->messages[0]);
        QCOMPARE(title, QStringLiteral("Warning"));
        const QString summary = QStringLiteral(
            "During the automatic run, the analysis of 2 steps (the first was step 0) reported "
            "the following.\n");
        QVERIFY2(text.startsWith(summary) && text.contains(QStringLiteral("not connected")),
                 qPrintable(text));
        // Even while English is in force the stored text stays Japanese; only ShownWords
        // translates.
        QVERIFY(
            QString::fromStdString(capture->messages[0].text)
                .startsWith(QStringLiteral("自動実行中、2 回のステップ（最初はステップ 0）の解析で"
                                           "次のことがありました。\n")));
    }
};

// QTEST_MAIN supplies main with a QApplication, which the widgets need. The .moc include follows
// because a Q_OBJECT class defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
