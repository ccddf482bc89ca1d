/*
 * Keeps numbered step files and the collection that lists them in agreement while a run goes on.
 * Start notes the names in a collection left by an earlier run, and each Add writes a step file,
 * then the collection, then deletes the noted files that were not written anew. The noted names
 * are dropped after the first Add that succeeds, so later ones delete nothing. As these names come
 * from a file and lead to deletions, they pass a strict name filter first.
 */
#include "export/VtuSeries.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "export/ExportChecks.h"
#include "export/ExportFile.h"

namespace vost {

namespace fs = std::filesystem;

namespace {

// "step-" digits ".vtu": what FileName makes, and nothing with a folder in it.
bool IsStepFileName(const std::string& name) {
    const std::string prefix = "step-", suffix = ".vtu";
    // The length is tested first, so that prefix and suffix cannot overlap and the subtraction
    // cannot wrap. Five digits are the least, not the limit: FileName pads to five, and step
    // 123456 gives six.
    if (name.size() < prefix.size() + 5 + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    const auto digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return std::all_of(digits.begin(), digits.end(),
                       [](unsigned char ch) { return std::isdigit(ch) != 0; });
}

// Gives nothing for a path that is no regular file or cannot be read, which Start takes as no
// earlier series. An empty file sets the failure flag of the output stream, not of `in`, and comes
// back as empty text.
std::optional<std::string> ReadSmallFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        return std::nullopt;
    }
    return text.str();
}

}  // namespace

std::set<std::string> ListedStepFiles(const std::string& collectionText) {
    std::set<std::string> files;
    QXmlStreamReader xml(QByteArray::fromStdString(collectionText));
    bool collection = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        const auto attributes = xml.attributes();
        if (xml.name() == QStringLiteral("VTKFile")) {
            // DataSet elements count only once the enclosing VTKFile has been seen to be a
            // collection.
            collection = attributes.value(QStringLiteral("type")) == QStringLiteral("Collection");
        } else if (collection && xml.name() == QStringLiteral("DataSet")) {
            const std::string file =
                attributes.value(QStringLiteral("file")).toString().toStdString();
            if (IsStepFileName(file)) {
                files.insert(file);
            }
        }
    }
    // An XML error also discards the names found before it, so a damaged collection leads to no
    // deletions.
    return xml.hasError() ? std::set<std::string>{} : files;
}

// Pads with zeros so that names sort by step up to 99999: step 7 gives "step-00007.vtu". The
// buffer has room for any int.
std::string VtuSeries::FileName(int steps) {
    char name[32];
    std::snprintf(name, sizeof name, "step-%05d.vtu", steps);
    return name;
}

std::string VtuSeries::CollectionPath() const {
    return (fs::path(directory_) / "series.pvd").string();
}

std::optional<Message> VtuSeries::Start() {
    std::error_code ec;
    fs::create_directories(directory_, ec);
    if (ec || !fs::is_directory(directory_, ec)) {
        return ExportWriteFailure(Phrase{MessageCode::ExportCannotCreateFolder, {directory_}});
    }
    steps_.clear();
    notRemoved_.clear();
    earlier_.clear();
    // The old collection has to be read now, because the first Add overwrites it.
    if (const auto text = ReadSmallFile(CollectionPath())) {
        earlier_ = ListedStepFiles(*text);
    }
    return std::nullopt;
}

// The order matters: the step file comes before the collection, so that the collection never lists
// a file not yet written, and old files go last, when no collection names them any more.
std::optional<Message> VtuSeries::Add(const ModelState& model, int steps) {
    const std::string path = (fs::path(directory_) / FileName(steps)).string();
    if (auto failure = WriteVtu(model, true, path, VtuOptions{encoding_, steps})) {
        return failure;
    }
    steps_.push_back(steps);
    if (auto failure = WriteExportFile(CollectionPath(), FormatCollection())) {
        // Takes the step back so that steps() reports what the last written collection lists.
        steps_.pop_back();
        return failure;
    }
    RemoveEarlierSeries();
    return std::nullopt;
}

void VtuSeries::RemoveEarlierSeries() {
    for (const int step : steps_) {
        // Names this series has written again must leave the set first, or the new files would be
        // deleted. With 0, 10 and 20 listed earlier, adding step 0 leaves 10 and 20 to remove.
        earlier_.erase(FileName(step));
    }
    for (const std::string& name : earlier_) {
        const fs::path file = fs::path(directory_) / name;
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(file, ec);
        if (ec || status.type() == fs::file_type::not_found) {
            continue;  // gone already
        }
        // Only a plain file (or a link, not what it points to): never a folder.
        if (status.type() == fs::file_type::directory || !fs::remove(file, ec) || ec) {
            notRemoved_.push_back(file.string());
        }
    }
    earlier_.clear();
}

// Lists the whole series anew, in the order of the Add calls. File names carry no folder, so the
// series can be moved as a whole.
std::string VtuSeries::FormatCollection() const {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("VTKFile"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("Collection"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("0.1"));
    xml.writeAttribute(QStringLiteral("byte_order"), QStringLiteral("LittleEndian"));
    xml.writeStartElement(QStringLiteral("Collection"));
    for (const int step : steps_) {
        xml.writeEmptyElement(QStringLiteral("DataSet"));
        xml.writeAttribute(QStringLiteral("timestep"), QString::number(step));
        xml.writeAttribute(QStringLiteral("group"), QString());
        xml.writeAttribute(QStringLiteral("part"), QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("file"), QString::fromStdString(FileName(step)));
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes.toStdString();
}

}  // namespace vost
