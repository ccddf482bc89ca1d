#pragma once
// vost-batch: read a model file, run what the FEA command does, then a number of
// optimisation steps exactly as the desktop program runs them, and write the results.
#include <ostream>
#include <string>
#include <vector>

namespace vost::batch {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitAnalysisFailed = 1;  // an analysis or a step could not be completed
inline constexpr int kExitUsage = 2;           // bad arguments, or a file not read or written
inline constexpr int kExitNotStable = 3;       // --until-stable, and the run ended otherwise

// Runs the command line (without the program name). `progress` is true when standard error
// is a terminal: a progress bar is drawn there while the steps run.
int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             bool progress);

}  // namespace vost::batch
