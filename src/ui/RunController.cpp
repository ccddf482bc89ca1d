#include "ui/RunController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <exception>
#include <utility>
#include <vector>

#include "optimize/OptimizationStep.h"
#include "ui/BusyPointer.h"
#include "ui/MapView.h"
#include "ui/MessageBox.h"

namespace vost {

namespace {

constexpr int kRunInterval = 1;  // ms: ticks follow each other as fast as they are delivered

// The warning of the unreliable steps of a run, once for the whole run, with what was wrong
// with the first of them.
Message RunUnreliableMessage(int count, Integer first, const Message& firstReport) {
    std::vector<Phrase> lines{
        Phrase{MessageCode::RunUnreliableSteps, {std::to_string(count), std::to_string(first)}}};
    lines.insert(lines.end(), firstReport.lines.begin(), firstReport.lines.end());
    return Warning(std::move(lines));
}

// A message box waiting for the user: no step may run under it, or every tick would stack
// another box over the first.
bool MessageBoxOpen() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
}

}  // namespace

RunController::RunController(ModelState& model, HistoryFile& history, AnalysisReuse& reuse,
                             ConvergenceHistory& convergence, MapView& map, QLabel* statusLine,
                             QWidget* window, Hooks hooks)
    : QObject(window),
      model_(model),
      history_(history),
      reuse_(reuse),
      convergence_(convergence),
      map_(map),
      statusLine_(statusLine),
      window_(window),
      hooks_(std::move(hooks)) {
    timer_ = new QTimer(window);
    timer_->setObjectName(QStringLiteral("tmrOpt"));
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &RunController::Tick);
}

int RunController::TimerInterval() const {
    return timer_->isActive() ? timer_->interval() : 0;
}

void RunController::Start() {
    if (model_.autoRun == kFalse) {
        driver_.Begin();
    }
    model_.autoRun = kTrue;
    // Busy until the end of the first step; each step switches the pointer back itself.
    if (!runPointer_) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        runPointer_ = true;
    }
    timer_->start(kRunInterval);
}

void RunController::Stop(StopReport report) {
    const bool wasRunning = model_.autoRun != kFalse;
    model_.autoRun = kFalse;
    timer_->stop();
    timer_->setInterval(0);
    if (map_.repaintPending()) {
        Refresh();
    }
    ReleasePointer();
    // The whole run is one entry of the undo history, unless a file read has replaced it.
    if (wasRunning && !hooks_.replacingModel())
        hooks_.record(QString::fromLatin1(kAutomaticRunEntry));
    const RunSummary run = driver_.Summary(RunStop::None);
    if (wasRunning && run.unreliableSteps > 0 && report == StopReport::Tell) {
        ShowMessage(window_, RunUnreliableMessage(run.unreliableSteps, run.firstUnreliable,
                                                  run.firstUnreliableMessage));
    }
}

void RunController::ReleasePointer() {
    if (runPointer_) {
        QApplication::restoreOverrideCursor();
        runPointer_ = false;
    }
}

// A tick runs one step, and more while its interval is not used up: a small model's step is
// quicker than the 1 ms between ticks, and one step a tick would hold it to 1000 steps a
// second, below what vost-batch does. Stop and every other event wait at most that
// millisecond, as they would for the next tick.
void RunController::Tick() {
    QElapsedTimer tick;
    tick.start();
    do {
        if (model_.autoRun != kTrue || MessageBoxOpen())
            return;
        Step();
    } while (tick.nsecsElapsed() < qint64{kRunInterval} * 1000000);
}

void RunController::SetStatusText(const QString& text) {
    statusText_ = text;
    if (model_.autoRun == kTrue && map_.repaintPending()) {
        statusDue_ = true;
        return;
    }
    statusDue_ = false;
    statusLine_->setText(text);
}

void RunController::Refresh() {
    map_.Repaint();
    if (statusDue_) {
        statusDue_ = false;
        statusLine_->setText(statusText_);
    }
}

void RunController::Step() {
    // A step runs to its end before the next; a message box inside one must not start another.
    if (stepping_)
        return;
    stepping_ = true;
    const bool running = model_.autoRun == kTrue;

    StepOutcome outcome;
    std::vector<Message> messages;
    bool unreliable = false;
    bool ruleEnded = false;
    {
        BusyPointer busy;
        try {
            outcome = driver_.Step(model_, history_, &reuse_);
            if (auto failure = outcome.message())
                messages.push_back(*failure);
        } catch (const std::exception& error) {
            messages.push_back(UnexpectedFailure(error));
        }
        unreliable = messages.empty() && outcome.completed() && !outcome.analysis.reliable();
        if (messages.empty()) {
            if (auto failure = map_.ShowStepMap(running))
                messages.push_back(*failure);
            std::string status = StepStatusText(model_.volume, outcome.step);
            if (running && driver_.unreliableSteps() > 0)
                status += UnreliableStepsSuffix(driver_.unreliableSteps());
            ruleEnded = WatchStep(outcome, running, status);
            SetStatusText(QString::fromStdString(status));
        }
        if (outcome.historyFailure)
            messages.push_back(*outcome.historyFailure);
    }
    ReleasePointer();

    // During a run the status line says it; a single step says it at once.
    if (unreliable && !running)
        messages.push_back(outcome.analysis.message());
    if (ruleEnded && messages.empty())
        Stop(StopReport::Tell);  // the status line says which rule
    if (!messages.empty()) {
        // Whatever went wrong, the run stops first: the user reads the reason once and the
        // model stays as the last good step left it.
        Stop(StopReport::Tell);
        for (const Message& message : messages)
            ShowMessage(window_, message);
    }
    stepping_ = false;
    if (!running)
        hooks_.record(QStringLiteral("Bit by Bit"));
}

bool RunController::WatchStep(const StepOutcome& outcome, bool running, std::string& status) {
    convergence_.AddStep(model_, outcome.step, outcome.analysis);
    if (const auto since = driver_.watch().fixedPointSince()) {
        status += FixedPointStatusText(*since);
    }
    if (!running) {
        return false;
    }
    const RunEnd end = driver_.watch().End(driver_.rules());
    status += RunEndStatusText(end, driver_.rules());
    return end != RunEnd::None;
}

}  // namespace vost
