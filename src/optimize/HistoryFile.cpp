#include "optimize/HistoryFile.h"

#include "model/NumberText.h"

namespace vost {

namespace {

Message HistoryFailure(const std::string& what, const std::filesystem::path& path) {
    return Warning(what + "\n" + path.string() + "\n履歴の記録を中止します。");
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
        return Warning("履歴ファイルを作成できません。\n" + file.string());
    }
    return Put(kHistoryHeader);
}

std::optional<Message> HistoryFile::WriteLine(Integer step, Double max, Double avg, Double min) {
    if (file_ == nullptr) {
        return HistoryFailure("履歴ファイルが開いていません。", path_);
    }
    return Put(HistoryLine(step, max, avg, min));
}

std::optional<Message> HistoryFile::Put(const std::string& line) {
    const std::string record = line + "\r\n";
    const bool ok = std::fwrite(record.data(), 1, record.size(), file_) == record.size() &&
                    std::fflush(file_) == 0;
    if (!ok) {
        Close();
        return HistoryFailure("履歴ファイルに書き込めません。", path_);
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
        return Warning("すでに履歴を記録しています。");
    }
    if (auto failure = history.OpenFile(file)) {
        return failure;
    }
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
    return history.WriteLine(model.stepCount, model.stressMax, model.stressAvg, model.stressMin);
}

}  // namespace vost
