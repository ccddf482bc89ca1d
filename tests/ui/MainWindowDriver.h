#pragma once
// Drives the real main window in Qt Test: actions and controls by object name, modal dialogs
// handled while they are shown, clicks at model coordinates, messages captured instead of
// shown.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "image/QImageSurface.h"
#include "ui/MessageBox.h"
#include "ui/PictureBox.h"
#include "ui/RecentFiles.h"
#include "ui/frmMain.h"
#include "view/ContourMaps.h"
#include "view/ViewGeometry.h"

namespace vost::testing {

// The child control of that object name. A missing one ends the program: every check after
// it would fail for the same reason.
template <class T>
T* Child(QWidget* parent, const QString& name) {
    T* child = parent->findChild<T*>(name);
    if (child == nullptr) {
        qFatal("no control %s", qPrintable(name));
    }
    return child;
}

// Lets the events run until done() holds (false after `timeoutMs`), looking after every
// event.
template <class Done>
bool EventsUntil(Done done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents();
    }
    return done();
}

// Until the step counter reaches `count`. QTRY's looks, 50 ms apart, let the run of a small
// model go tens of thousands of steps on, up to the counter's end, which stops it with a
// message.
inline bool StepsReach(const ModelState& model, int count, int timeoutMs = 5000) {
    return EventsUntil([&] { return model.stepCount >= count; }, timeoutMs);
}

// Until an automatic run has ended (by a rule, a failure or a stop).
inline bool RunEnds(const ModelState& model, int timeoutMs = 60000) {
    return EventsUntil([&] { return model.autoRun == kFalse; }, timeoutMs);
}

// A message box whose title or a line of text is not a code of the message catalog would
// show the same words in every language: the test that raised it fails.
inline void ExpectCatalogWords(const Message& message) {
    const auto literal = [](const Phrase& phrase) { return phrase.code == MessageCode::Verbatim; };
    const bool coded = !literal(message.heading) && !message.lines.empty() &&
                       std::none_of(message.lines.begin(), message.lines.end(), literal);
    QVERIFY2(coded, qPrintable(QStringLiteral("a message with words of its own: ") +
                               QString::fromStdString(message.title + " / " + message.text)));
}

// Collects every message the program shows while it lives, each checked to come from the
// message catalog. The question about unsaved changes is collected apart and answered with
// `answer` (throw the changes away, unless a test chooses otherwise).
class MessageCapture {
  public:
    MessageCapture() {
        previous_ = SetMessageHook([this](QWidget*, const Message& message) {
            ExpectCatalogWords(message);
            messages.push_back(message);
        });
        previousQuestion_ = SetQuestionHook([this](QWidget*, const Message& question) {
            ExpectCatalogWords(question);
            questions.push_back(question);
            return answer;
        });
        previousReplace_ = SetReplaceHook([this](QWidget*, const Message& question) {
            ExpectCatalogWords(question);
            replaceQuestions.push_back(question);
            return replace;
        });
    }
    ~MessageCapture() {
        SetMessageHook(previous_);
        SetQuestionHook(previousQuestion_);
        SetReplaceHook(previousReplace_);
    }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    std::vector<Message> messages;
    std::vector<Message> questions;
    SaveChoice answer = SaveChoice::Discard;
    // The question before a save replaces another file, answered with `replace`.
    std::vector<Message> replaceQuestions;
    bool replace = true;

  private:
    MessageHook previous_;
    QuestionHook previousQuestion_;
    ReplaceHook previousReplace_;
};

// Settings the window writes (the recent files) go to a folder of the test program's own,
// never to the user's.
// A test may point them at a file of its own afterwards.
inline void UsePrivateSettings() {
    static QTemporaryDir folder;
    static bool done = false;
    if (done)
        return;
    QStandardPaths::setTestModeEnabled(true);
    RecentFiles::SetSettingsFile(folder.filePath(QStringLiteral("recent.ini")));
    done = true;
}

class MainWindowDriver {
  public:
    MainWindowDriver() : window((UsePrivateSettings(), std::make_unique<frmMain>())) {
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            qWarning("the main window was not exposed");
        }
    }

    ModelState& model() { return window->model(); }

    QAction* action(const char* name) const {
        return window->findChild<QAction*>(QString::fromLatin1(name));
    }

    // Triggers the action and runs use() on the modal dialog while it is shown. A dialog that
    // use() leaves open is cancelled. Returns whether a modal dialog was shown.
    bool WithDialog(const char* actionName, const std::function<void(QDialog*)>& use) {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            shown = true;
            use(dialog);
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        action(actionName)->trigger();
        return shown;
    }

    // Opens the dialog, selects the option (if any), fills the text boxes and presses OK.
    bool ConfirmDialog(const char* actionName, const char* option = nullptr,
                       const std::vector<std::pair<const char*, QString>>& texts = {}) {
        return WithDialog(actionName, [&](QDialog* dialog) {
            if (option != nullptr) {
                Child<QRadioButton>(dialog, option)->click();
            }
            for (const auto& [box, text] : texts) {
                Type(Child<QLineEdit>(dialog, box), text);
            }
            Child<QPushButton>(dialog, "cmdOK")->click();
        });
    }

    template <class T>
    static T* Child(QWidget* parent, const char* name) {
        return testing::Child<T>(parent, QString::fromLatin1(name));
    }

    static void Type(QLineEdit* box, const QString& text) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    // The canvas pixel nearest to a model point (layout pixels, which the image has too
    // unless the screen is of a higher density).
    QPoint CanvasPixel(Single x, Single y) const {
        const QWidget* canvas = window->picCanvas();
        const CanvasPoint p =
            ModelToCanvas(window->model(), x, y, canvas->width(), canvas->height());
        return QPoint(static_cast<int>(std::floor(p.u)), static_cast<int>(std::floor(p.v)));
    }

    void Click(Single x, Single y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(window->picCanvas(), button, Qt::NoModifier, CanvasPixel(x, y));
    }

    // The pointer moved over the canvas without a button. Sent directly: a synthetic cursor
    // move to where the cursor already is reports nothing.
    void MoveTo(Single x, Single y) {
        const QPointF position(CanvasPixel(x, y));
        QMouseEvent move(QEvent::MouseMove, position, window->picCanvas()->mapToGlobal(position),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window->picCanvas(), &move);
    }

    QColor CanvasColor(Single x, Single y) const {
        return window->picCanvas()->surface().image().pixelColor(CanvasPixel(x, y));
    }

    // Whether the colour is drawn within two pixels of the point (lines may fall on either
    // side of a pixel edge).
    bool ColorNear(Single x, Single y, const QColor& color) const {
        const QImage& image = window->picCanvas()->surface().image();
        const QPoint centre = CanvasPixel(x, y);
        for (int dv = -2; dv <= 2; ++dv) {
            for (int du = -2; du <= 2; ++du) {
                const QPoint p = centre + QPoint(du, dv);
                if (image.valid(p) && image.pixelColor(p) == color) {
                    return true;
                }
            }
        }
        return false;
    }

    QString StatusText() const { return window->StatusText(); }
    QString ReadoutText() const {
        return window->findChild<QLabel*>(QStringLiteral("lblMouseXY"))->text();
    }

    // Domain x0..x1, y0..y1 through the Shape dialog and two clicks.
    void SetupDomain(Single x0, Single y0, Single x1, Single y1) {
        ConfirmDialog("mnuShape", "optDesignDomain");
        Click(x0, y0);
        Click(x1, y1);
    }

    // A rectangle of cells from the cell at (x0, y0) to the one at (x1, y1) with a Shape tool.
    void EditCells(const char* option, Single x0, Single y0, Single x1, Single y1) {
        ConfirmDialog("mnuShape", option);
        Click(x0, y0);
        Click(x1, y1);
    }

    // A cantilever: domain 0..800 x 0..400 full of design cells, the left edge held, a
    // downward load of 1000 N at the middle of the right edge.
    void BuildCantilever() {
        SetupDomain(0, 0, 800, 400);
        EditCells("optAddElements", 50, 50, 750, 350);
        ConfirmDialog("mnuFreedom", "optFixXY");
        for (int y = 0; y <= 400; y += 100) {
            Click(0, static_cast<Single>(y));
        }
        ConfirmDialog("mnuAppliedLoad", "optLoadOn",
                      {{"txtLoadX", QStringLiteral("0")}, {"txtLoadY", QStringLiteral("-1000")}});
        Click(800, 200);
    }

    std::unique_ptr<frmMain> window;
};

// For a test class (after QObject among its bases) that gives every test function a fresh
// main window with its messages captured: init() calls OpenWindow(), cleanup() CloseWindow().
// The window closes before the capture ends, so that nothing it shows escapes to a real box.
class CapturedWindowFixture {
  protected:
    void OpenWindow() {
        capture = std::make_unique<MessageCapture>();
        driver = std::make_unique<MainWindowDriver>();
    }
    void CloseWindow() {
        driver.reset();
        capture.reset();
    }

    std::unique_ptr<MessageCapture> capture;
    std::unique_ptr<MainWindowDriver> driver;
};

// The map of `imageMode` drawn on a fresh canvas of the window's size and scale: what the
// window's canvas must show.
inline QImage ReferenceMap(frmMain& window, Integer imageMode) {
    ModelState copy = window.model();
    const QImage& shown = window.canvasSurface().image();
    const QImage& bar = window.colorBarSurface().image();
    QImageSurface canvas(shown.width(), shown.height());
    QImageSurface colorBar(bar.width(), bar.height());
    ApplyViewScale(copy, canvas);
    if (imageMode == 1) {
        DrawStressMap(copy, canvas, colorBar, copy.stressMax, copy.stressMin, copy.cellStress);
    } else {
        DrawNeuronMap(copy, canvas, colorBar, copy.cellPotential);
    }
    return canvas.image();
}

inline bool IsTableColor(const QColor& color) {
    for (int k = 1; k <= 16; ++k) {
        const auto& rgb = kColorTable[static_cast<std::size_t>(k)];
        if (color == QColor(rgb[0], rgb[1], rgb[2])) {
            return true;
        }
    }
    return false;
}

}  // namespace vost::testing
