#include "PyModel.h"
#include "PrivateRuntimeFolder.h"

#include <QGuiApplication>

#include <cstdlib>
#include <utility>

#include "export/DxfFile.h"
#include "export/SvgOutline.h"
#include "export/VtuFile.h"
#include "fea/ActiveMesh.h"
#include "model/CellEditing.h"
#include "model/DomainSetup.h"
#include "model/InputValues.h"
#include "model/ModelFile.h"
#include "model/SupportsAndLoads.h"
#include "optimize/OptimizationParameters.h"
#include "optimize/OptimizationStep.h"
#include "optimize/RunDriver.h"
#include "optimize/StoppingRules.h"
#include "view/MapImage.h"

namespace vost::python {

namespace {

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
    }
    return "unknown";
}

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
    static const batch::PrivateRuntimeFolder runtime;
    static int argc = 1;
    static char name[] = "vost";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* const app = new QGuiApplication(argc, argv);
    static_cast<void>(app);
}

void Refuse(const std::optional<Message>& message) {
    if (message) {
        throw Refusal{*message};
    }
}

}  // namespace

PyModel::PyModel()
    : state_(std::make_shared<ModelState>()),
      history_(std::make_shared<HistoryFile>()),
      reuse_(std::make_shared<AnalysisReuse>()) {}

PyModel PyModel::Read(const std::string& path) {
    PyModel m;
    if (auto failure = ReadModelFile(*m.state_, path)) {
        throw ModelFileFailure{*failure};
    }
    ActivateNodes(*m.state_);  // what the redraw after reading a model does in the window
    return m;
}

PyModel PyModel::Copy() const {
    PyModel m;
    *m.state_ = *state_;
    m.hasResults_ = hasResults_;
    m.reuse_->SetEnabled(reuse_->enabled());
    m.state_->historyOn = kFalse;  // the history file stays with this model
    return m;
}

void PyModel::Save(const std::string& path) const {
    if (auto failure = WriteModelFile(*state_, path)) {
        throw ModelFileFailure{*failure};
    }
}

Outcome PyModel::Analyse() {
    const AnalysisCommandOutcome o = RunAnalysisCommand(*state_, reuse_.get());
    hasResults_ = hasResults_ || o.completed();
    return FromAnalysis(o.refusal, o.analysis, o.message());
}

Outcome PyModel::StepOnce(StepOutcome& o) {
    o = RunOptimizationStep(*state_, *history_, reuse_.get());
    return Describe(o);
}

Outcome PyModel::Describe(const StepOutcome& o) {
    Outcome out = FromAnalysis(o.refusal, o.analysis, o.message());
    if (o.completed()) {
        hasResults_ = true;
        out.step = o.step;
        out.changedCells = o.changedCells;
        out.fixedPoint = o.fixedPoint;
        out.reused = o.reused;
    }
    if (o.historyFailure) {
        out.message = o.historyFailure;
    }
    return out;
}

Outcome PyModel::Step() {
    StepOutcome raw;
    return StepOnce(raw);
}

RunResult PyModel::Run(std::optional<int> steps, std::optional<int> untilStable) {
    const auto outside = [](const std::optional<int>& count, int least) {
        return count && (*count < least || *count > kMaxRuleSteps);
    };
    if (outside(steps, 0) || outside(untilStable, 1)) {
        throw std::invalid_argument("steps is a whole number 0..32767, until_stable 1..32767");
    }
    StoppingRules rules;
    rules.stepBudget = steps.value_or(untilStable ? kMaxRuleSteps : 0);
    rules.stableSteps = untilStable;
    RunDriver driver(rules);
    driver.Begin();
    const RunSummary run = driver.Run(*state_, *history_, reuse_.get(), [this](const StepOutcome&) {
        hasResults_ = true;
        return true;
    });
    RunResult result;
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

void PyModel::RecordHistory(const std::string& path) {
    if (auto failure = StartRecordingFile(*state_, *history_, path)) {
        throw Refusal{*failure};
    }
}

void PyModel::StopHistory() {
    StopRecording(*state_, *history_);
}

std::optional<std::string> PyModel::HistoryPath() const {
    if (!history_->IsOpen()) {
        return std::nullopt;
    }
    return history_->path().string();
}

void PyModel::RequireDomain() const {
    if (state_->domainDefined == kFalse) {
        throw Refusal{Warning(kDomainFirst)};
    }
}

void PyModel::AfterEdit(const ClickResult& result) {
    reuse_->Forget();
    Refuse(result.message);
    if (result.redraw) {
        ActivateNodes(*state_);
    }
}

void PyModel::SetView(double width, double elementSize) {
    reuse_->Forget();
    if (auto refusal = SetViewLengths(*state_, width, elementSize)) {
        throw Refusal{refusal->message};
    }
}

void PyModel::SetReuseEnabled(bool on) {
    reuse_->SetEnabled(on);
}

void PyModel::SetupDomain(Single x1, Single y1, Single x2, Single y2) {
    // Set up aside: a refused corner leaves the model and its views as they were.
    auto next = std::make_shared<ModelState>(*state_);
    next->clickStage = 0;
    next->mouseMode = mode::kDesignDomain;
    Refuse(DesignDomainSet(*next, x1, y1).message);
    const ClickResult second = DesignDomainSet(*next, x2, y2);
    Refuse(second.message);
    if (state_.use_count() > 1) {
        state_ = std::move(next);
    } else {
        *state_ = std::move(*next);
    }
    hasResults_ = false;  // a new mesh has none
    AfterEdit(second);
}

void PyModel::EditCells(CellTool tool, Single x1, Single y1, Single x2, Single y2) {
    RequireDomain();
    ModelState& m = *state_;
    struct Choice {
        Integer mouseMode;
        ClickResult (*click)(ModelState&, Single, Single);
    };
    const Choice choice = [tool]() -> Choice {
        switch (tool) {
            case CellTool::AddNonDesign:
                return {mode::kAddNonDesign, &AddNonDesignElements};
            case CellTool::RemoveElements:
                return {mode::kRemoveElements, &RemoveElements};
            case CellTool::DeleteDomain:
                return {mode::kDeleteDomain, &DeleteDesignDomain};
            case CellTool::AddDesign:
                break;
        }
        return {mode::kAddDesign, &AddDesignElements};
    }();
    m.clickStage = 0;
    m.mouseMode = choice.mouseMode;
    const ClickResult first = choice.click(m, x1, y1);
    if (first.message) {
        m.clickStage = 0;
        Refuse(first.message);
    }
    AfterEdit(choice.click(m, x2, y2));
}

void PyModel::SetSupport(SupportKind kind, Single x, Single y) {
    RequireDomain();
    const Integer modes[] = {mode::kFixX, mode::kFixY, mode::kFixXY, mode::kFree};
    state_->mouseMode = modes[static_cast<int>(kind)];
    AfterEdit(FreedomSet(*state_, x, y));
}

void PyModel::SetLoad(Single x, Single y, double loadX, double loadY) {
    if (auto refusal = SetLoadValues(*state_, loadX, loadY)) {
        throw Refusal{refusal->message};
    }
    RequireDomain();
    state_->mouseMode = mode::kLoad;
    AfterEdit(LoadSet(*state_, x, y));
}

void PyModel::SetMaterial(double youngModulus, double thickness, double poissonRatio) {
    reuse_->Forget();
    if (auto refusal = ::vost::SetMaterial(*state_, youngModulus, thickness, poissonRatio)) {
        throw Refusal{refusal->message};
    }
}

void PyModel::SetParameters(double target, double epsilon, double lambda) {
    reuse_->Forget();
    Refuse(SetOptimizationParameters(*state_, target, epsilon, lambda));
}

void PyModel::WriteImage(const std::string& path, const std::string& map,
                         const std::string& colorBarPath) {
    if (map != "stress" && map != "potential") {
        throw std::invalid_argument("map is 'stress' or 'potential', not '" + map + "'");
    }
    const MapKind kind = map == "potential" ? MapKind::Potential : MapKind::Stress;
    EnsureGuiApplication();
    if (auto failure = WriteMapImage(*state_, kind, path, colorBarPath)) {
        throw std::runtime_error(*failure);
    }
}

void PyModel::WriteExport(Export kind, const std::string& path) const {
    std::optional<Message> failure;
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
    Refuse(failure);
}

}  // namespace vost::python
