/*
 * Builds the points of a convergence chart, either from the model and outcome of a live analysis
 * or step, or from recorded history text. Reading passes the file's bytes to ParseHistoryText,
 * which checks the header and then each data line, and returns all the points or a refusal with
 * none. Both ways mark the points at which a run starts; only live points carry a volume.
 */
#include "optimize/ConvergenceHistory.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "optimize/HistoryFile.h"

namespace vost {

namespace {

ConvergencePoint PointOf(const ModelState& m, double step, const AnalysisOutcome& analysis) {
    ConvergencePoint p;
    p.step = step;
    p.volume = m.volume;
    p.max = m.stressMax;
    p.avg = m.stressAvg;
    p.min = m.stressMin;
    p.reliable = analysis.reliable();
    return p;
}

bool ReadNumber(std::string_view field, double& value) {
    if (field.empty() || field.front() == '+') {
        return false;
    }
    // from_chars skips no leading blanks and stops at the first character it cannot use, so a
    // field like "1.5x" is caught only by comparing end with the field's end.
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // "inf" and "nan" read too; no history line holds them, and a step must stay convertible.
    return error == std::errc{} && end == field.data() + field.size() && std::isfinite(value);
}

// "step,max,avg,min" into its four numbers.
bool ReadDataLine(std::string_view line, double (&fields)[4]) {
    for (int k = 0; k < 4; ++k) {
        const std::size_t comma = line.find(',');
        const bool last = k == 3;
        // The first three fields need a comma behind them and the fourth must have none: "1,2,3"
        // fails at k = 2, "1,2,3,4,5" at k = 3.
        if (last != (comma == std::string_view::npos)) {
            return false;
        }
        if (!ReadNumber(line.substr(0, comma), fields[k])) {
            return false;
        }
        line = last ? std::string_view{} : line.substr(comma + 1);
    }
    // A step number is an Integer counter.
    return std::abs(fields[0]) <= 32767 && std::trunc(fields[0]) == fields[0];
}

HistoryReadResult Refused(std::size_t line, Phrase why) {
    HistoryReadResult result;
    result.failure = Warning(
        {Phrase{MessageCode::HistoryLineUnreadable, {std::to_string(line)}}, std::move(why)});
    return result;
}

}  // namespace

void ConvergenceHistory::AddAnalysis(const ModelState& model, const AnalysisOutcome& analysis) {
    Clear();
    points_.push_back(PointOf(model, -1, analysis));
    points_.back().runStart = true;
}

void ConvergenceHistory::AddStep(const ModelState& model, Integer step,
                                 const AnalysisOutcome& analysis) {
    points_.push_back(PointOf(model, step, analysis));
    points_.back().runStart = points_.size() == 1;
}

HistoryReadResult ParseHistoryText(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line)) {
        return Refused(1, Phrase{MessageCode::HistoryEmptyFile, {}});
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    if (line != kHistoryHeader) {
        return Refused(1, Phrase{MessageCode::HistoryBadHeader, {kHistoryHeader}});
    }
    HistoryReadResult result;
    for (std::size_t number = 2; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        double f[4];
        if (!ReadDataLine(line, f)) {
            return Refused(number, Phrase{MessageCode::HistoryBadLine, {line}});
        }
        ConvergencePoint p;
        p.max = f[1];
        p.avg = f[2];
        p.min = f[3];
        if (result.points.empty()) {
            // Recording begun right after an analysis writes number 0, and the first step then
            // writes 0 as well. They become steps -1 and 0, and since 0 <= -1 is false they stay
            // in one run.
            p.step = f[0] - 1;
            p.runStart = true;
        } else {
            p.step = f[0];
            p.runStart = f[0] <= result.points.back().step;
        }
        result.points.push_back(p);
    }
    return result;
}

HistoryReadResult ReadHistoryFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        HistoryReadResult result;
        result.failure = Warning(Phrase{MessageCode::HistoryCannotOpen, {path}});
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseHistoryText(text.str());
}

}  // namespace vost
