#pragma once
// A series of .vtu files with a ParaView collection (.pvd) that lists them with their step
// as time, so the optimisation plays as an animation. The collection is rewritten (safely)
// after every file, so a run that stops early still leaves a complete, readable series.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

class VtuSeries {
  public:
    // Files go to `directory` (created when missing): step-NNNNN.vtu and series.pvd.
    explicit VtuSeries(std::string directory) : directory_(std::move(directory)) {}

    // Creates the directory. Call once before the first Add.
    std::optional<Message> Start();
    // Writes the results after `steps` optimisation steps (0: the analysis) and the
    // collection that now includes them.
    std::optional<Message> Add(const ModelState& model, int steps);

    static std::string FileName(int steps);
    std::string CollectionPath() const;
    const std::vector<int>& steps() const { return steps_; }

  private:
    std::string FormatCollection() const;

    std::string directory_;
    std::vector<int> steps_;
};

}  // namespace vost
