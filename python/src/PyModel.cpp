/*
 * Puts the Python model's operations onto the core functions and turns their answers into outcomes
 * or exceptions. The calls work on one shared ModelState, with a history file and a reuse object
 * beside it, and a flag that tells whether a completed analysis has given results. Steps, runs and
 * history recording need that flag; edits of cells, supports and loads need a defined domain.
 * Those edits and a new domain end in AfterEdit, which drops the kept analysis before it raises a
 * refusal. A step or analysis that fails is not thrown but described in the returned Outcome.
 */
#include "PyModel.h"
#include "FileErrors.h"
#include "ModelPickle.h"
#include "image/PrivateRuntimeFolder.h"

#include <QGuiApplication>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "export/DxfFile.h"
#include "export/SvgOutline.h"
#include "export/VtuFile.h"
#include "image/MapImage.h"
#include "model/CellEditing.h"
#include "model/DomainSetup.h"
#include "model/InputValues.h"
#include "model/ModelFile.h"
#include "model/SupportsAndLoads.h"
#include "optimize/OptimizationParameters.h"
#include "optimize/OptimizationStep.h"
#include "optimize/RunDriver.h"
#include "optimize/StoppingRules.h"
#include "view/GridPicks.h"

namespace vost::python {

namespace {

// The switch has no default, so a value that matches no case reaches the return below it and reads
// "unknown". None gives the empty string, which is how a completed outcome shows that it has no
// failure.
std::string FailureName(AnalysisFailure failure) {
    switch (failure) {
        case AnalysisFailure::None:
            return "";
        case AnalysisFailure::NoEquations:
            return "no_equations";
        case AnalysisFailure::NoLoad:
            return "no_load";
        case AnalysisFailure::BadMaterial:
            return "bad_material";
        case AnalysisFailure::BadElementSize:
            return "bad_element_size";
        case AnalysisFailure::TooManyEquations:
            return "too_many_equations";
        case AnalysisFailure::SolverBreakdown:
            return "solver_breakdown";
        case AnalysisFailure::NonFiniteResult:
            return "non_finite_result";
        case AnalysisFailure::BadLoad:
            return "bad_load";
        case AnalysisFailure::InconsistentModel:
            return "inconsistent_model";
        case AnalysisFailure::ElementSizeTooSmall:
            return "element_size_too_small";
        case AnalysisFailure::MaterialOutOfRange:
            return "material_out_of_range";
        case AnalysisFailure::LoadOutOfRange:
            return "load_out_of_range";
        case AnalysisFailure::OutOfMemory:
            return "out_of_memory";
    }
    return "unknown";
}

// Merges the two ways an analysis can end without results. With a refusal nothing was analysed, so
// iterations, residual and the other numbers keep their defaults and failure reads "refused".
// Without one the numbers are copied even from a failed analysis, and failure names the cause.
Outcome FromAnalysis(const std::optional<Message>& refusal, const AnalysisOutcome& analysis,
                     std::optional<Message> message) {
    Outcome o;
    o.refused = refusal.has_value();
    o.completed = !refusal && analysis.completed();
    if (!refusal) {
        o.converged = analysis.converged;
        o.reliable = analysis.reliable();
        o.iterations = analysis.iterations;
        o.residual = analysis.residual;
        o.unheld = analysis.unheldCells;
        o.failure = FailureName(analysis.failure);
    } else {
        o.failure = "refused";
    }
    o.message = std::move(message);
    // Only a completed analysis has its message replaced here; a failed or refused one keeps the
    // message the caller passed in.
    if (o.completed && !analysis.reliable()) {
        o.message = analysis.message();  // what makes the results unreliable
    }
    return o;
}

// QtGui needs an application object for the fonts of the colour scale: made once, on the
// offscreen platform unless another one is chosen, with a private runtime folder when the
// session has none (removed at exit), and never destroyed, since taking QtGui down while the
// interpreter exits is unsafe.
void EnsureGuiApplication() {
    if (QGuiApplication::instance() != nullptr) {
        return;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Static objects in a function are made in the order control reaches them, so the folder
    // exists before the application starts.
    static const PrivateRuntimeFolder runtime;
    // QGuiApplication takes argc by reference and goes on using argc and argv, so both need
    // storage that lasts as long as the application, which is never destroyed.
    static int argc = 1;
    static char name[] = "vost";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* const app = new QGuiApplication(argc, argv);
    static_cast<void>(app);
}

// Wraps core calls that answer with an optional message. An empty one means success, so the code
// after a Refuse runs only when the call was accepted.
void Refuse(const std::optional<Message>& message) {
    if (message) {
        throw Refused(*message);
    }
}

// A refused value, by its code in the message catalog.
[[noreturn]] void RefuseValue(MessageCode code) {
    throw ValueRefused(Warning(Phrase{code, {}}));
}

// NaN is not finite, so the range tests in SetMaterial and SetParameters, which look at finite
// values only, would pass it on. Caught first, it gets a message of its own. Infinities are let
// through here.
void RequireNumber(double value) {
    if (std::isnan(value)) {
        RefuseValue(MessageCode::InputNotANumber);
    }
}

// The writer's message as the matching system error of `path`.
[[noreturn]] void ThrowWriteFailure(const Message& message, const std::string& path,
                                    int lastError) {
    throw WritingFailure(message, path, lastError);
}

}  // namespace

// The state is held by a shared pointer because array views keep a share of it; a new model starts
// without results.
PyModel::PyModel()
    : state_(std::make_shared<ModelState>()),
      history_(std::make_shared<HistoryFile>()),
      reuse_(std::make_shared<AnalysisReuse>()) {}

// Reads into a fresh model, so a failure halfway discards that model and touches no other.
// ReadingError then separates the causes: a system error on the path becomes a SystemFailure,
// otherwise the fault lies in the contents and the error number is 0.
PyModel PyModel::Read(const std::string& path) {
    PyModel m;
    if (auto failure = ReadModelFile(*m.state_, path)) {
        if (const auto error = ReadingError(path)) {
            throw SystemFailure(*failure, path, *error);
        }
        throw Failure{Failure::Kind::ModelFile, *failure, {}, path, 0};
    }
    return m;
}

// The state is copied by value into storage of its own, so edits of one model do not show in the
// other. Of the reuse object only the switch and the requested solver are carried over, not the
// object itself.
PyModel PyModel::Copy() const {
    PyModel m;
    *m.state_ = *state_;
    m.hasResults_ = hasResults_;
    m.reuse_->SetEnabled(reuse_->enabled());
    m.reuse_->solver().requested = reuse_->solver().requested;
    m.state_->historyOn = kFalse;  // the history file stays with this model
    return m;
}

// The mutex is left out because the caller holds it during this call, and replacing it would
// destroy a locked mutex. Views of the old state keep it alive through their own share. Afterwards
// `other` has null pointers and must not be used.
void PyModel::TakeOver(PyModel&& other) {
    state_ = std::move(other.state_);
    history_ = std::move(other.history_);
    reuse_ = std::move(other.reuse_);
    hasResults_ = other.hasResults_;
}

std::string PyModel::Pickle() const {
    std::string bytes;
    if (auto failure = PickleModel(*state_, hasResults_, reuse_->enabled(), bytes)) {
        throw Refused(*failure);
    }
    return bytes;
}

// Bytes that UnpickleModel cannot take raise invalid_argument before any model is made. The
// requested solver is that of a new model.
PyModel PyModel::Unpickle(const std::string& bytes) {
    auto pickled = UnpickleModel(bytes);
    if (!pickled) {
        throw std::invalid_argument("not the pickled state of a vost.Model of this version");
    }
    PyModel m;
    *m.state_ = std::move(pickled->state);
    m.hasResults_ = pickled->hasResults;
    m.reuse_->SetEnabled(pickled->reuse);
    return m;
}

void PyModel::Save(const std::string& path) const {
    // A model the file cannot hold is refused before the file is touched.
    std::string text;
    // A trial run whose text is thrown away. It separates a model that cannot be written, reported
    // with error number 0, from a failure of the disk or path below.
    if (auto refusal = FormatModelFile(*state_, text)) {
        throw Failure{Failure::Kind::ModelFile, *refusal, {}, path, 0};
    }
    // Cleared so that a failure without a system error reports 0 and not a number left by some
    // earlier call.
    errno = 0;
    if (auto failure = WriteModelFile(*state_, path)) {
        ThrowWriteFailure(*failure, path, errno);
    }
}

Outcome PyModel::Analyse() {
    const AnalysisCommandOutcome o = RunAnalysisCommand(*state_, reuse_.get());
    // Once true, the flag survives a later analysis that fails or is refused; a new domain clears
    // it.
    hasResults_ = hasResults_ || o.completed();
    return FromAnalysis(o.refusal, o.analysis, o.message());
}

Outcome PyModel::StepOnce(StepOutcome& o) {
    o = RunOptimizationStep(*state_, *history_, reuse_.get());
    return Describe(o);
}

// Step number, changed cells, fixed point and reuse are filled in only for a completed step, so an
// empty step number tells the caller that no step was made.
Outcome PyModel::Describe(const StepOutcome& o) {
    Outcome out = FromAnalysis(o.refusal, o.analysis, o.message());
    if (o.completed()) {
        hasResults_ = true;
        out.step = o.step;
        out.changedCells = o.changedCells;
        out.fixedPoint = o.fixedPoint;
        out.reused = o.reused;
    }
    // Comes last, so that a failure of the history file replaces the step's own message. The
    // completed flag is left as it is: the step can count although its record failed.
    if (o.historyFailure) {
        out.message = o.historyFailure;
    }
    return out;
}

void PyModel::RequireAnalysis() const {
    if (!hasResults_) {
        throw Refused(Warning(Phrase{MessageCode::StepNeedsAnalysis, {}}));
    }
}

// Without an earlier analysis this throws. A refusal by the step itself comes back in the Outcome
// instead.
Outcome PyModel::Step() {
    RequireAnalysis();
    StepOutcome raw;
    return StepOnce(raw);
}

RunResult PyModel::Run(std::optional<int> steps, std::optional<int> untilStable) {
    // A count that was not given passes. The least value differs: 0 steps is allowed, but 0 stable
    // steps is not. The test comes before RequireAnalysis, so a bad count is reported even on a
    // model without results.
    const auto outside = [](const std::optional<int>& count, int least) {
        return count && (*count < least || *count > kMaxRuleSteps);
    };
    if (outside(steps, 0) || outside(untilStable, 1)) {
        throw std::invalid_argument("steps is a whole number 0..32767, until_stable 1..32767");
    }
    RequireAnalysis();
    StoppingRules rules;
    // A given `steps` is the budget as it stands. With only untilStable = 5 the budget is
    // kMaxRuleSteps and the stable rule is 5. With neither given the budget is 0.
    rules.stepBudget = steps.value_or(untilStable ? kMaxRuleSteps : 0);
    rules.stableSteps = untilStable;
    RunDriver driver(rules);
    driver.Begin();
    const RunSummary run = driver.Run(*state_, *history_, reuse_.get(), [this](const StepOutcome&) {
        hasResults_ = true;
        return true;
    });
    RunResult result;
    // A failed step does not throw: its full outcome is put beside the counts, so the caller still
    // learns how many steps were run before it.
    if (run.failedStep) {
        result.failedStep = Describe(*run.failedStep);
    }
    result.end = RunStopName(run.end);
    result.stepsRun = run.stepsRun;
    result.lastStep = run.lastStep;
    result.unchanged = run.unchangedSteps;
    result.fixedPoint = run.fixedPointSince;
    result.unreliableSteps = run.unreliableSteps;
    return result;
}

// StartRecordingFile answers with the same kind of message for both causes. The state's flag is
// therefore looked at first: a call while recording is raised as Refused, a file that cannot be
// started as a write failure with its system error.
void PyModel::RecordHistory(const std::string& path) {
    RequireAnalysis();
    if (state_->historyOn != kFalse) {
        Refuse(StartRecordingFile(*state_, *history_, path));  // refused while recording
    }
    errno = 0;
    if (auto failure = StartRecordingFile(*state_, *history_, path)) {
        ThrowWriteFailure(*failure, path, errno);
    }
}

void PyModel::StopHistory() {
    StopRecording(*state_, *history_);
}

std::optional<std::string> PyModel::HistoryPath() const {
    // The file object is asked, not the historyOn flag of the state.
    if (!history_->IsOpen()) {
        return std::nullopt;
    }
    return history_->path().string();
}

void PyModel::RequireDomain() const {
    if (state_->domainDefined == kFalse) {
        throw Refused(Warning(kDomainFirst));
    }
}

// Forgetting comes first because Refuse may throw. A refused edit therefore also drops the kept
// analysis, which costs no more than solving again.
void PyModel::AfterEdit(const ClickResult& result) {
    reuse_->Forget();
    Refuse(result.message);
}

// Needs no domain. The kept analysis is dropped before the checks, so a refused call drops it too.
void PyModel::SetView(double width, double elementSize) {
    reuse_->Forget();
    RequireNumber(width);
    RequireNumber(elementSize);
    if (auto refusal = SetViewLengths(*state_, width, elementSize)) {
        throw ValueRefused(refusal->message);
    }
}

void PyModel::SetReuseEnabled(bool on) {
    reuse_->SetEnabled(on);
}

void PyModel::SetSolver(const std::string& name) {
    // The name is translated before anything is stored, so an unknown one leaves the earlier
    // choice in force.
    const auto kind = SolverFromName(name);
    if (!kind) {
        throw std::invalid_argument("solver is 'auto', 'iccg' or 'large', not '" + name + "'");
    }
    reuse_->solver().requested = *kind;
}

void PyModel::SetupDomain(Single x1, Single y1, Single x2, Single y2) {
    // Set up aside: a refused corner leaves the model and its views as they were.
    auto next = std::make_shared<ModelState>(*state_);
    const CornerPick first = NearestCorner(*next, x1, y1);
    Refuse(first.refusal);
    const CornerPick last = NearestCorner(*next, x2, y2);
    Refuse(last.refusal);
    Refuse(SetDomainCorners(*next, first.corner, last.corner));
    ClickResult second;
    second.redraw = true;
    // More than one share means that a view still looks at the present state. The pointer is then
    // switched to the new state and the views keep the old one. With one view held the count is at
    // least 2; with none it is 1, and the contents move into the existing object.
    if (state_.use_count() > 1) {
        state_ = std::move(next);
    } else {
        *state_ = std::move(*next);
    }
    hasResults_ = false;  // a new mesh has none
    // The message is empty here, so this call raises nothing and only drops the kept analysis.
    AfterEdit(second);
}

namespace {

// The state the tool writes, as the window's tool of that name does.
Integer StateOfTool(CellTool tool) {
    switch (tool) {
        case CellTool::AddNonDesign:
            return cell::kNonDesign;
        case CellTool::RemoveElements:
            return cell::kEmpty;
        case CellTool::DeleteDomain:
            return cell::kRemoved;
        case CellTool::AddDesign:
            break;
    }
    return cell::kDesign;
}

// The support each kind sets: the window's freedom tools fix x, fix y, fix both, free both.
Support SupportOfKind(SupportKind kind) {
    switch (kind) {
        case SupportKind::FixY:
            return Support{0, 1};
        case SupportKind::FixXY:
            return Support{1, 1};
        case SupportKind::Free:
            return Support{0, 0};
        case SupportKind::FixX:
            break;
    }
    return Support{1, 0};
}

}  // namespace

void PyModel::EditCells(CellTool tool, Single x1, Single y1, Single x2, Single y2) {
    RequireDomain();
    ModelState& m = *state_;
    // The cells under the two points, as the window's two clicks pick them.
    const auto first = CellAt(m, x1, y1);
    // The second point is looked up only when the first one hit a cell, so an empty `last` covers
    // a miss at either point and one test is enough. Refuse gets a message there and must throw,
    // which is why both may be dereferenced below.
    const auto last = first ? CellAt(m, x2, y2) : std::nullopt;
    if (!last) {
        Refuse(Warning(kCellNotInDomain));
    }
    ClickResult result;
    result.message = SetCellRectangle(m, CellRect{first->row, first->col, last->row, last->col},
                                      StateOfTool(tool));
    result.redraw = !result.message;
    AfterEdit(result);
}

void PyModel::EditCellList(CellTool tool, const std::vector<std::pair<int, int>>& cells) {
    RequireDomain();
    ModelState& m = *state_;
    // Every index is tested before the first write, so a bad one leaves the cells and the kept
    // analysis alone. On a grid of 4 rows and 6 columns (4, 6) passes, while (0, 1) and (5, 1) are
    // rejected.
    for (const auto& [row, col] : cells) {
        if (row < 1 || row > m.rowCount || col < 1 || col > m.colCount) {
            throw std::invalid_argument("cell (" + std::to_string(row) + ", " +
                                        std::to_string(col) + ") is outside the grid");
        }
    }
    const Integer state = StateOfTool(tool);
    // Each cell is a rectangle of itself, written in place (the views keep their storage).
    // The cells as they were come back on a refusal.
    const Array2<Integer> before = m.cellState;
    // Starts as a success, so an empty list is accepted and changes no cell, though AfterEdit
    // still drops the kept analysis.
    ClickResult last;
    last.redraw = true;
    for (const auto& [row, col] : cells) {
        if (auto refusal = SetCellRectangle(m, CellRect{row, col, row, col}, state)) {
            // The values are copied back element by element, since assigning the array could give
            // it new storage and leave views behind. If the third of five cells is refused, the
            // first two return to their old state and the last two are not tried.
            std::copy(before.data(), before.data() + before.size(), m.cellState.data());
            last.message = std::move(refusal);
            last.redraw = false;
            break;
        }
    }
    AfterEdit(last);
}

void PyModel::SetSupport(SupportKind kind, Single x, Single y) {
    RequireDomain();
    const NodePick pick = PickNode(*state_, x, y);
    ClickResult result;
    // The refusal of the pick is taken first, so the node is used only when the pick found one.
    result.message =
        pick.refusal ? pick.refusal : SetNodeSupport(*state_, pick.node, SupportOfKind(kind));
    AfterEdit(result);
}

void PyModel::SetLoad(Single x, Single y, double loadX, double loadY) {
    RequireNumber(loadX);
    RequireNumber(loadY);
    if (auto refusal = SetLoadValues(*state_, loadX, loadY)) {
        throw ValueRefused(refusal->message);
    }
    RequireDomain();
    const NodePick pick = PickNode(*state_, x, y);
    ClickResult result;
    // The load is read back from the state, so the node gets the values as SetLoadValues stored
    // them, not the doubles of the call.
    result.message =
        pick.refusal ? pick.refusal : SetNodeLoad(*state_, pick.node, state_->loadX, state_->loadY);
    AfterEdit(result);
}

void PyModel::SetMaterial(double youngModulus, double thickness, double poissonRatio) {
    RequireNumber(youngModulus);
    RequireNumber(thickness);
    RequireNumber(poissonRatio);
    // What the analysis would refuse, refused here already (infinite values by the core).
    if (std::isfinite(youngModulus) && !(youngModulus > 0)) {
        RefuseValue(MessageCode::InputYoungModulusNotPositive);
    }
    if (std::isfinite(thickness) && !(thickness > 0)) {
        RefuseValue(MessageCode::InputThicknessNotPositive);
    }
    if (std::isfinite(poissonRatio) && !(std::fabs(poissonRatio) < 1)) {
        RefuseValue(MessageCode::InputPoissonRatioRange);
    }
    // The leading :: is needed: inside the class the plain name would find this member function
    // and not the core function.
    if (auto refusal = ::vost::SetMaterial(*state_, youngModulus, thickness, poissonRatio)) {
        throw ValueRefused(refusal->message);
    }
    // Reached only after success, so refused values leave the kept analysis usable.
    reuse_->Forget();
}

void PyModel::SetParameters(double target, double epsilon, double lambda) {
    RequireNumber(target);
    RequireNumber(epsilon);
    RequireNumber(lambda);
    if (std::isfinite(target) && !(target > 0)) {
        RefuseValue(MessageCode::InputTargetNotPositive);
    }
    // A value with a fraction differs from its floor: 2.5 against 2 is refused, 3.0 passes. The
    // sign is not tested here, so -2.0 goes on to the core, as does any lambda that is a number.
    if (std::isfinite(epsilon) && epsilon != std::floor(epsilon)) {
        RefuseValue(MessageCode::InputEpsilonNotWhole);
    }
    if (auto refusal = SetOptimizationParameters(*state_, target, epsilon, lambda)) {
        throw ValueRefused(*refusal);
    }
    reuse_->Forget();
}

void PyModel::PrepareImages() {
    EnsureGuiApplication();
}

void PyModel::WriteImage(const std::string& path, const std::string& map,
                         const std::string& colorBarPath) {
    // Tested before any file is opened, so a misspelt map name writes nothing.
    if (map != "stress" && map != "potential") {
        throw std::invalid_argument("map is 'stress' or 'potential', not '" + map + "'");
    }
    const MapKind kind = map == "potential" ? MapKind::Potential : MapKind::Stress;
    errno = 0;
    if (auto failure = WriteMapImage(*state_, kind, path, colorBarPath)) {
        // One call writes up to two files, and the failure's text tells which one went wrong. The
        // emptiness test is needed because an empty string is found in every text.
        const bool bar =
            !colorBarPath.empty() && failure->text.find(colorBarPath) != std::string::npos;
        ThrowWriteFailure(*failure, bar ? colorBarPath : path, errno);
    }
}

void PyModel::WriteExport(Export kind, const std::string& path) const {
    std::optional<Message> failure;
    errno = 0;
    switch (kind) {
        case Export::Vtu:
            failure = WriteVtu(*state_, hasResults_, path);
            break;
        case Export::Dxf:
            failure = WriteDxf(*state_, hasResults_, path);
            break;
        case Export::SvgOutline:
            failure = WriteSvgOutline(*state_, hasResults_, path);
            break;
    }
    // Without results a failure counts as a refusal, whatever errno holds. Only a model with
    // results reports a system error for the path.
    if (failure && !hasResults_) {
        throw Refused(*failure);  // nothing to export yet
    }
    if (failure) {
        ThrowWriteFailure(*failure, path, errno);
    }
}

}  // namespace vost::python
