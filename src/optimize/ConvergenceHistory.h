#pragma once
// The course of an optimisation as a chart shows it: per analysis the volume and the largest,
// mean and smallest stress against the step, and whether the result can be trusted. Kept by
// the window and by vost-batch as the steps run, or read back from an iteration history file
// (which has no volume and no verdict).
#include <optional>
#include <string>
#include <vector>

#include "fea/Analysis.h"
#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

struct ConvergencePoint {
    // The step whose results these are; the analysis before the first step is step -1.
    double step = 0;
    std::optional<Double> volume;  // none when read from a history file
    Double max = 0, avg = 0, min = 0;
    bool reliable = true;
    // The first point of a run: an analysis came before it, so no line joins it to the last.
    bool runStart = false;
};

class ConvergenceHistory {
  public:
    // The FEA command: a new run starts with the analysis as step -1.
    void AddAnalysis(const ModelState& model, const AnalysisOutcome& analysis);
    // A completed step with the number it was shown and recorded with.
    void AddStep(const ModelState& model, Integer step, const AnalysisOutcome& analysis);
    void Clear() {
        points_.clear();
        ++generation_;
    }
    // The points of an earlier state (an undone change); a viewer starts them afresh.
    void Restore(const ConvergenceHistory& earlier) {
        points_ = earlier.points_;
        ++generation_;
    }
    // Counts the starts afresh (AddAnalysis, Clear, Restore), so that a viewer knows when the
    // points it has shown are no longer the first ones.
    int generation() const { return generation_; }

    const std::vector<ConvergencePoint>& points() const { return points_; }
    std::size_t size() const { return points_.size(); }

  private:
    std::vector<ConvergencePoint> points_;
    int generation_ = 0;
};

// The points of an iteration history file's text. The first data line holds what was there
// when recording began, the results after the step before its number; a number that does not
// go up means an analysis came in between, and a new run starts. Refused, with the line, when
// the header or a line is not what the history writer writes.
struct HistoryReadResult {
    std::vector<ConvergencePoint> points;
    std::optional<Message> failure;
};
HistoryReadResult ParseHistoryText(const std::string& text);
HistoryReadResult ReadHistoryFile(const std::string& path);

}  // namespace vost
