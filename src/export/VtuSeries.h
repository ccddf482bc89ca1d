#pragma once
// A series of .vtu files with a VTK collection file (.pvd) that lists them with their step
// as time, so the optimisation plays as an animation. The collection is rewritten (safely)
// after every file, so a run that stops early still leaves a complete, readable series.
//
// A folder may hold the series of an earlier, longer run. The step files that its
// collection listed and the new one does not are removed once the new collection is
// written, so that the folder holds the one series; no other file is touched (not one the
// old collection did not list, nor a name that is not a step file of this folder).
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "export/VtuFile.h"
#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

class VtuSeries {
  public:
    // Files go to `directory` (created when missing): step-NNNNN.vtu and series.pvd.
    explicit VtuSeries(std::string directory, VtuEncoding encoding = VtuEncoding::kCompressed)
        : directory_(std::move(directory)), encoding_(encoding) {}

    // Creates the directory and notes the step files of a collection already there. Call
    // once before the first Add.
    std::optional<Message> Start();
    // Writes the results after `steps` optimisation steps (0: the analysis) and the
    // collection that now includes them, then removes what is left of the earlier series.
    std::optional<Message> Add(const ModelState& model, int steps);

    static std::string FileName(int steps);
    std::string CollectionPath() const;
    const std::vector<int>& steps() const { return steps_; }
    // Step files of the earlier series that could not be removed (the series is complete
    // all the same).
    const std::vector<std::string>& notRemoved() const { return notRemoved_; }

  private:
    std::string FormatCollection() const;
    void RemoveEarlierSeries();

    std::string directory_;
    VtuEncoding encoding_;
    std::vector<int> steps_;
    std::set<std::string> earlier_;  // step files the earlier collection listed
    std::vector<std::string> notRemoved_;
};

// The step files (FileName) that a collection lists; other names, and anything when the
// text is not a collection, are left out.
std::set<std::string> ListedStepFiles(const std::string& collectionText);

}  // namespace vost
