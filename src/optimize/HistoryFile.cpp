/*
 * Writes stress statistics to a history file, one flushed record at a time, and ties the open file
 * to the model's historyOn flag. The header and the data lines go out through Put, which closes
 * the file on failure. StartRecordingFile opens the file, writes a first line and then sets the
 * flag; after that, WriteHistoryLine adds a line per call until StopRecording.
 */
#include "optimize/HistoryFile.h"

#include "model/NumberText.h"

namespace vost {

namespace {

Message HistoryFailure(MessageCode what, const std::filesystem::path& path) {
    return Warning(Phrase{what, {path.string()}});
}

}  // namespace

std::string HistoryLine(Integer step, Double max, Double avg, Double min) {
    return std::to_string(step) + "," + FormatDouble(max) + "," + FormatDouble(avg) + "," +
           FormatDouble(min);
}

std::optional<Message> HistoryFile::Open(const std::filesystem::path& directory) {
    return OpenFile(directory / kHistoryFileName);
}

std::optional<Message> HistoryFile::OpenFile(const std::filesystem::path& file) {
    Close();
    path_ = file;
    // Binary, so that the line ends are CR LF on every platform.
    file_ = std::fopen(file.string().c_str(), "wb");
    if (file_ == nullptr) {
        return Warning(Phrase{MessageCode::HistoryCannotCreate, {file.string()}});
    }
    return Put(kHistoryHeader);
}

std::optional<Message> HistoryFile::WriteLine(Integer step, Double max, Double avg, Double min) {
    if (file_ == nullptr) {
        return HistoryFailure(MessageCode::HistoryNotOpen, path_);
    }
    return Put(HistoryLine(step, max, avg, min));
}

std::optional<Message> HistoryFile::Put(const std::string& line) {
    const std::string record = line + "\r\n";
    const bool ok = std::fwrite(record.data(), 1, record.size(), file_) == record.size() &&
                    std::fflush(file_) == 0;
    if (!ok) {
        // Closing sets file_ to null, so a later WriteLine reports HistoryNotOpen instead of
        // writing after a gap. path_ is kept, which lets the message still name the file.
        Close();
        return HistoryFailure(MessageCode::HistoryCannotWrite, path_);
    }
    return std::nullopt;
}

void HistoryFile::Close() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

std::optional<Message> StartRecording(ModelState& model, HistoryFile& history,
                                      const std::filesystem::path& directory) {
    return StartRecordingFile(model, history, directory / kHistoryFileName);
}

std::optional<Message> StartRecordingFile(ModelState& model, HistoryFile& history,
                                          const std::filesystem::path& file) {
    if (model.historyOn != kFalse) {
        return Warning(MessageCode::HistoryAlreadyRecording);
    }
    if (auto failure = history.OpenFile(file)) {
        return failure;
    }
    // On a failure here Put has already closed the file, and historyOn is still kFalse, so flag
    // and file agree.
    if (auto failure = WriteHistoryLine(model, history)) {
        return failure;
    }
    model.historyOn = kTrue;
    return std::nullopt;
}

void StopRecording(ModelState& model, HistoryFile& history) {
    history.Close();
    model.historyOn = kFalse;
}

std::optional<Message> WriteHistoryLine(const ModelState& model, HistoryFile& history) {
    // stepCount must not yet be raised when a step calls this. The line written at the start of
    // recording carries the number of the coming step, so the first two lines can share a number.
    return history.WriteLine(model.stepCount, model.stressMax, model.stressAvg, model.stressMin);
}

}  // namespace vost
