#pragma once
// The progress bar that vost-batch draws on standard error when that is a terminal.
#include <chrono>
#include <ostream>

namespace vost::batch {

class ProgressBar {
  public:
    // Draws nothing unless `on` and there are steps to count.
    ProgressBar(std::ostream& err, bool on, int total);

    void Show(int done);
    // Takes the bar off the line before other output.
    void Hide();

  private:
    std::ostream& err_;
    bool on_;
    int total_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace vost::batch
