#pragma once
// Sequences of user operations on one model, as the window runs them: domain
// setup (also abandoned after its first corner), cell editing, supports and loads, changes
// of the element size and width, Move Origin, read-outs, redraws, the FEA command,
// optimisation steps, contour maps, Clear Model, material and parameters, and a save and
// read back. Stale domain edges and element sizes are the interesting part: no operation may
// crash, touch memory outside an array or leave the arrays off their counts, and every
// message carries one of the program's titles.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "ModelChecks.h"
#include "model/CellEditing.h"
#include "model/DomainSetup.h"
#include "model/ModelFile.h"
#include "model/SupportsAndLoads.h"
#include "optimize/HistoryFile.h"
#include "optimize/OptimizationStep.h"
#include "optimize/PotentialRule.h"
#include "view/CellClicks.h"
#include "view/ContourMaps.h"
#include "view/DomainClicks.h"
#include "view/ModelDrawing.h"
#include "view/NodeClicks.h"
#include "view/ReadOuts.h"
#include "view/ViewGeometry.h"

namespace vost::checks {

// Accepts every drawing call and keeps only what the callers read back.
class NullSurface : public DrawingSurface {
  public:
    void SetScale(Single, Single, Single, Single) override {}
    void SetBackColor(Rgb) override {}
    void SetForeColor(Rgb c) override { fore_ = c; }
    void SetLineWidth(int w) override { width_ = w; }
    void Clear() override {}
    void Line(Single, Single, Single, Single, Rgb) override {}
    void LineBy(Single, Single) override {}
    void Box(Single, Single, Single, Single, Rgb) override {}
    void FilledBox(Single, Single, Single, Single, Rgb) override {}
    void Circle(Single, Single, Single, Rgb) override {}
    void MoveTo(Single, Single) override {}
    void Print(const std::string&) override {}
    Rgb ForeColor() const override { return fore_; }
    int LineWidth() const override { return width_; }

  private:
    Rgb fore_{};
    int width_ = 1;
};

class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool more() const { return pos_ < size_; }
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // A coordinate: mostly on or near the grid of the current element size, sometimes far
    // out, huge or not a number.
    Single coordinate(Single elementSize) {
        const auto b = static_cast<std::int8_t>(byte());
        switch (b) {
            case -128:
                return std::numeric_limits<Single>::quiet_NaN();
            case 127:
                return std::numeric_limits<Single>::infinity();
            case 126:
                return 1e30F;
            case -127:
                return -4e6F;
            default: {
                const Single fraction = static_cast<Single>(byte() % 8) / 8;
                return (static_cast<Single>(b % 40) + fraction) * elementSize / 2;
            }
        }
    }
    double real() {
        const std::uint8_t b = byte();
        switch (b) {
            case 255:
                return std::numeric_limits<double>::quiet_NaN();
            case 254:
                return 1e300;
            case 253:
                return -1.0;
            case 252:
                return 0.0;
            default:
                return static_cast<double>(b) / 16 - 4;
        }
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

struct OpsFailure {
    std::string what;
};

[[noreturn]] inline void Violation(const std::string& what) {
    throw OpsFailure{what};
}

inline void CheckMessage(const std::optional<Message>& message, const char* where) {
    if (!message)
        return;
    if (message->title != kWarningTitle && message->title != "描画中" &&
        message->title != kModelFileTitle) {
        Violation(std::string(where) + ": unknown message title " + message->title);
    }
    if (message->text.empty())
        Violation(std::string(where) + ": empty message text");
}

// The arrays always have the sizes of the counts, whatever the edges say.
inline void CheckShapes(const ModelState& m, const char* where) {
    const int rows = m.rowCount, cols = m.colCount, nodes = m.nodeCount, elements = m.elementCount;
    using checks::HasRange1;
    using checks::HasRange2;
    const bool never = m.cellState.empty() && m.nodeXY.empty() && rows == 0 && nodes == 0;
    if (never)
        return;
    // Clear Model keeps the allocations but zeroes the counts.
    if (rows == 0 && cols == 0 && nodes == 0 && elements == 0)
        return;
    if (!HasRange2(m.cellState, 1, rows, 1, cols) ||
        !HasRange2(m.cellPotential, 1, rows, 1, cols) ||
        !HasRange2(m.cellStress, 0, rows + 1, 0, cols + 1) ||
        !HasRange2(m.nodeXY, 0, nodes, 1, 2) || !HasRange2(m.nodeFix, 0, nodes, 1, 2) ||
        !HasRange2(m.nodeLoad, 0, nodes, 1, 2) || !HasRange2(m.nodeDisp, 0, nodes, 1, 2) ||
        !HasRange1(m.nodeActive, 0, nodes) || !HasRange2(m.elementNode, 0, elements, 1, 4)) {
        Violation(std::string(where) + ": arrays off their counts");
    }
}

inline constexpr int kOpsAnalysedNodes = 600;
// Meshes whose model file the operations write and read back. A file of a million cells
// takes seconds to write and read, and a hundred times that under the fuzzer's
// instrumentation; files of the largest meshes have tests of their own.
inline constexpr int kOpsRoundTripNodes = 32767;

// What a run of operations reached, so that a seed can be shown to do what it is for.
struct OpsReport {
    int meshes = 0;    // domains set up
    int analyses = 0;  // completed FEA commands
    int steps = 0;     // completed optimisation steps
    int refusals = 0;  // messages shown
};

// Runs the operations the bytes spell; empty when every check held, otherwise what failed.
inline std::string RunOperations(const std::uint8_t* data, std::size_t size,
                                 OpsReport* report = nullptr) {
    OpsReport local;
    OpsReport& seen = report ? *report : local;
    Input in(data, size);
    ModelState m;
    NullSurface canvas, colorBar;
    RefreshView(m, canvas, 6624, 5580);
    HistoryFile history;  // records into /dev/null, never into the working directory
    bool analysed = false;
    try {
        for (int op = 0; in.more() && op < 64; ++op) {
            const std::uint8_t code = in.byte() % 21;
            const Single x = in.coordinate(m.elementSize), y = in.coordinate(m.elementSize);
            ClickResult click;
            std::optional<Message> message;
            switch (code) {
                case 0:
                    m.mouseMode = mode::kDesignDomain;
                    m.clickStage = 0;
                    [[fallthrough]];
                case 1:
                    click = DesignDomainSet(m, x, y);
                    seen.meshes += click.redraw && !click.message;
                    break;
                case 2:
                    click = AddDesignElements(m, x, y);
                    break;
                case 3:
                    click = AddNonDesignElements(m, x, y);
                    break;
                case 4:
                    click = RemoveElements(m, x, y);
                    break;
                case 5:
                    click = DeleteDesignDomain(m, x, y);
                    break;
                case 6:
                    m.clickStage = 0;
                    break;
                case 7:
                    m.mouseMode = static_cast<Integer>(11 + in.byte() % 5);
                    click = FreedomSet(m, x, y);
                    break;
                case 8:
                    m.loadX = in.real() * 250;
                    m.loadY = in.real() * 250;
                    click = LoadSet(m, x, y);
                    break;
                case 9: {
                    // The Width and Mesh Density dialog takes positive finite values only.
                    const Single cellSize = static_cast<Single>(std::fabs(in.real()) * 25);
                    const Single width = static_cast<Single>(std::fabs(in.real()) * 500);
                    if (cellSize > 0 && std::isfinite(cellSize))
                        m.elementSize = cellSize;
                    if (width > 0 && std::isfinite(width))
                        m.areaWidth = width;
                    RefreshView(m, canvas, 6624, 5580);
                    break;
                }
                case 10:
                    click = MoveOrigin(m, x, y);
                    break;
                case 11:
                    click = loadValue(m, x, y);
                    CheckMessage(click.message, "loadValue");
                    click = dispValue(m, x, y);
                    CheckMessage(click.message, "dispValue");
                    click = stressValue(m, x, y);
                    CheckMessage(click.message, "stressValue");
                    click = neuronValue(m, x, y);
                    break;
                case 12:
                    message = DrawCanvas(m, canvas);
                    break;
                case 13:
                    if (m.nodeCount <= kOpsAnalysedNodes) {
                        message = DrawCanvas(m, canvas);  // the redraw every edit ends with
                        CheckMessage(message, "DrawCanvas");
                        const auto outcome = RunAnalysisCommand(m);
                        message = outcome.message();
                        analysed = outcome.completed();
                        seen.analyses += analysed;
                    }
                    break;
                case 14:
                    if (analysed && m.nodeCount <= kOpsAnalysedNodes) {
                        const auto outcome = RunOptimizationStep(m, history);
                        message = outcome.message();
                        seen.steps += outcome.completed();
                    }
                    break;
                case 15:
                    m.ClearModelData();
                    StopRecording(m, history);
                    analysed = false;
                    message = DrawCanvas(m, canvas);
                    break;
                case 16:
                    m.youngModulus = in.real() * 50000;
                    m.poissonRatio = in.real() / 4;
                    m.thickness = in.real();
                    break;
                case 17:
                    m.stressTarget = static_cast<Single>(in.real() * 10);
                    m.epsilon = static_cast<Integer>(in.byte() % 16 - 4);
                    m.lambda = static_cast<Single>(in.real() / 4);
                    break;
                case 18:
                    message = in.byte() % 2 ? DrawStressMap(m, canvas, colorBar, m.stressMax,
                                                            m.stressMin, m.cellStress)
                                            : DrawNeuronMap(m, canvas, colorBar, m.cellPotential);
                    break;
                case 19: {
                    if (m.nodeCount > kOpsRoundTripNodes) {
                        break;
                    }
                    std::string text;
                    message = FormatModelFile(m, text);
                    if (!message) {
                        ModelState copy = m;
                        message = ParseModelFile(copy, text, "ops.model");
                        if (message && m.domainDefined == kTrue) {
                            // What was written from a consistent model reads back.
                            if (checks::CheckConsistentModel(m).empty()) {
                                Violation("saved model does not read back: " + message->text);
                            }
                        }
                        if (!message) {
                            m = std::move(copy);
                            StopRecording(m, history);  // reading a file ends the recording
                        }
                        analysed = false;
                    }
                    break;
                }
                case 20:
                    // Record history, available once an analysis has completed.
                    if (analysed) {
                        const bool wasOn = m.historyOn == kTrue;
                        message = StartRecordingFile(m, history, "/dev/null");
                        if (wasOn != message.has_value()) {
                            Violation("Record history refused or accepted wrongly");
                        }
                    }
                    break;
            }
            CheckMessage(click.message, "click");
            CheckMessage(message, "command");
            CheckShapes(m, "after an operation");
            seen.refusals += click.message.has_value() || message.has_value();
            if (std::getenv("VOST_OPS_TRACE"))
                std::fprintf(stderr, "op %d code %d: %s\n", op, code,
                             click.message ? click.message->text.c_str()
                             : message     ? message->text.c_str()
                                           : "");
        }
    } catch (const OpsFailure& failure) {
        return failure.what;
    }
    return {};
}

}  // namespace vost::checks
