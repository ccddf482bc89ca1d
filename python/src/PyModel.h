#pragma once
// The model as the Python module holds it: one ModelState driven through the same core
// operations as the window, with a history file of its own.
//
// The arrays handed to Python are views onto the model's storage, never copies. Each view
// keeps the state it looks at alive (its NumPy base holds a share of it), so a view is always
// safe to read. Analyses and steps write their results into the storage the model already
// has, so a view follows the model from one step to the next. Only a new design domain gives
// the model new arrays: while views are held, it is set up on a copy of the state and the
// views keep showing the model as it was. (A reused analysis copies its kept results into
// arrays of the same size, which keeps their storage too.)
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PyFailure.h"
#include "fea/Analysis.h"
#include "model/Feedback.h"
#include "model/ModelState.h"
#include "optimize/AnalysisReuse.h"
#include "optimize/HistoryFile.h"
#include "optimize/OptimizationStep.h"

namespace vost::python {

// What an analysis or a step did, in the terms of the window.
struct Outcome {
    bool completed = false;
    bool refused = false;  // refused before anything was analysed
    bool converged = false;
    bool reliable = false;  // completed, converged and every part held by a support
    int iterations = 0;
    double residual = 0.0;
    int unheld = 0;           // material cells of parts that no support holds
    std::optional<int> step;  // the step's number, as the history numbers it
    int changedCells = 0;     // cells the step's rule switched
    bool fixedPoint = false;  // the step changed nothing at all, to the last bit
    bool reused = false;      // the step's analysis was the kept one, not solved again
    std::string failure;      // the AnalysisFailure's name, empty when completed
    std::optional<Message> message;
};

// What a run of steps did: the rule that ended it (as vost-batch's closing line names it:
// "steps", "stable", "limit", or "failed" when a step could not be completed).
struct RunResult {
    std::string end;
    int stepsRun = 0;
    int lastStep = 0;
    int unchanged = 0;
    std::optional<int> fixedPoint;
    int unreliableSteps = 0;
    std::optional<Outcome> failedStep;  // the step that could not be completed
};

enum class CellTool { AddDesign, AddNonDesign, RemoveElements, DeleteDomain };
enum class SupportKind { FixX, FixY, FixXY, Free };

// Every operation that refuses throws a Failure (PyFailure.h) and leaves the model as it was.
// One thread at a time: the bindings hold mutex() around every call (ModelLock.h).
class PyModel {
  public:
    PyModel();
    PyModel(PyModel&&) = default;
    PyModel& operator=(PyModel&&) = default;
    // Two Python objects never share one state: copies are made by Copy().
    PyModel(const PyModel&) = delete;
    PyModel& operator=(const PyModel&) = delete;
    static PyModel Read(const std::string& path);
    PyModel Copy() const;
    // The model as bytes for pickling (ModelPickle.h), and the model made from them.
    std::string Pickle() const;
    static PyModel Unpickle(const std::string& bytes);

    // Becomes `other` (a read, copied or unpickled model), keeping its own lock.
    void TakeOver(PyModel&& other);

    std::mutex& mutex() const { return *mutex_; }

    const std::shared_ptr<ModelState>& state() const { return state_; }
    const ModelState& model() const { return *state_; }

    void Save(const std::string& path) const;
    Outcome Analyse();
    Outcome Step();
    // Steps as vost-batch runs them: at most `steps` (all the step counter allows when only
    // untilStable is given), ending early once `untilStable` steps in a row switched no cell.
    RunResult Run(std::optional<int> steps, std::optional<int> untilStable);
    void RecordHistory(const std::string& path);
    void StopHistory();
    std::optional<std::string> HistoryPath() const;

    void SetView(double width, double elementSize);
    void SetupDomain(Single x1, Single y1, Single x2, Single y2);
    void EditCells(CellTool tool, Single x1, Single y1, Single x2, Single y2);
    // The tool applied to each cell (row, col), 1-based, as one edit.
    void EditCellList(CellTool tool, const std::vector<std::pair<int, int>>& cells);
    void SetSupport(SupportKind kind, Single x, Single y);
    void SetLoad(Single x, Single y, double loadX, double loadY);
    void SetMaterial(double youngModulus, double thickness, double poissonRatio);
    void SetParameters(double target, double epsilon, double lambda);

    // QtGui's application object, made once; called with the GIL held before WriteImage.
    static void PrepareImages();
    void WriteImage(const std::string& path, const std::string& map,
                    const std::string& colorBarPath);
    // The exports of the File menu; refused (RefusalError) before a completed analysis.
    enum class Export { Vtu, Dxf, SvgOutline };
    void WriteExport(Export kind, const std::string& path) const;
    bool hasResults() const { return hasResults_; }
    // Exact reuse of an unchanged analysis, as in the window and vost-batch (on by default).
    bool reuseEnabled() const { return reuse_->enabled(); }
    void SetReuseEnabled(bool on);

  private:
    void RequireDomain() const;
    // Steps start from the potentials of an analysis: refused before one.
    void RequireAnalysis() const;

    // After an editing click: the kept analysis is dropped and a refusal raised.
    void AfterEdit(const ClickResult& result);

    std::shared_ptr<ModelState> state_;
    Outcome StepOnce(StepOutcome& raw);
    // The outcome of a step as the module gives it; a completed one means results exist.
    Outcome Describe(const StepOutcome& o);

    std::unique_ptr<std::mutex> mutex_ = std::make_unique<std::mutex>();

    std::shared_ptr<HistoryFile> history_;
    std::shared_ptr<AnalysisReuse> reuse_;
    // A completed analysis gave the present results (the window's result menus are on).
    bool hasResults_ = false;
};

}  // namespace vost::python
