#pragma once
// The iteration history "History.tmp": the header "Iteration, Max, Avg, Min", then one line
// per record "step,max,avg,min" (a whole number, then the general text form of each
// double), every line ended by CR LF and flushed at once, so that the file is complete
// however the program ends.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

inline constexpr const char* kHistoryFileName = "History.tmp";
inline constexpr const char* kHistoryHeader = "Iteration, Max, Avg, Min";

// One data line without its line end.
std::string HistoryLine(Integer step, Double max, Double avg, Double min);

class HistoryFile {
  public:
    HistoryFile() = default;
    HistoryFile(const HistoryFile&) = delete;
    HistoryFile& operator=(const HistoryFile&) = delete;
    ~HistoryFile() { Close(); }

    // Creates (truncating) directory/History.tmp and writes the header.
    std::optional<Message> Open(const std::filesystem::path& directory);
    // The same on a file of any name.
    std::optional<Message> OpenFile(const std::filesystem::path& file);
    // Appends and flushes one data line. A failed write closes the file.
    std::optional<Message> WriteLine(Integer step, Double max, Double avg, Double min);
    void Close();

    bool IsOpen() const { return file_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::optional<Message> Put(const std::string& line);

    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
};

// "Record history": refused while historyOn is set; otherwise opens the file in `directory`,
// writes the line of the current stepCount and stress statistics, and only then sets
// historyOn = -1. A file that cannot be created leaves recording off.
std::optional<Message> StartRecording(ModelState& model, HistoryFile& history,
                                      const std::filesystem::path& directory);

// The same with a history file of any name (vost-batch --history).
std::optional<Message> StartRecordingFile(ModelState& model, HistoryFile& history,
                                          const std::filesystem::path& file);

// Closes the file and clears historyOn (Exit, Clear Model, reading a model file).
void StopRecording(ModelState& model, HistoryFile& history);

// The line of the current values, after a step's analysis or when recording starts.
std::optional<Message> WriteHistoryLine(const ModelState& model, HistoryFile& history);

}  // namespace vost
