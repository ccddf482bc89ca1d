/*
 * Redraws a single terminal line in place with a bar, the step count and the average rate since
 * construction.
 */
#include "ProgressBar.h"

#include <sstream>
#include <string>

namespace vost::batch {

// A total of zero turns the bar off, so Show never divides by it.
ProgressBar::ProgressBar(std::ostream& err, bool on, int total)
    : err_(err), on_(on && total > 0), total_(total) {}

void ProgressBar::Show(int done) {
    if (!on_) {
        return;
    }
    constexpr int kWidth = 30;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // Rounds down: 7 of 20 steps fill 210 / 20 = 10 marks. Needs done within 0 to total_, or a
    // string length goes negative.
    const int filled = done * kWidth / total_;
    std::ostringstream line;
    line << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(kWidth - filled), '.') << "] " << done << "/"
         << total_ << " steps";
    if (done > 0 && seconds > 0) {
        line.setf(std::ios::fixed);
        line.precision(1);
        line << "  " << done / seconds << " steps/s";
    }
    // Erases what a longer earlier line left behind.
    err_ << line.str() << "\x1b[K" << std::flush;
    shown_ = true;
}

void ProgressBar::Hide() {
    if (shown_) {
        err_ << "\r\x1b[K" << std::flush;
        shown_ = false;
    }
}

}  // namespace vost::batch
