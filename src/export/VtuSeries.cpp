#include "export/VtuSeries.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "export/ExportChecks.h"
#include "export/ExportFile.h"
#include "export/VtuFile.h"

namespace vost {

namespace fs = std::filesystem;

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
    return std::nullopt;
}

std::optional<Message> VtuSeries::Add(const ModelState& model, int steps) {
    const std::string path = (fs::path(directory_) / FileName(steps)).string();
    if (auto failure = WriteVtu(model, true, path)) {
        return failure;
    }
    steps_.push_back(steps);
    if (auto failure = WriteExportFile(CollectionPath(), FormatCollection())) {
        steps_.pop_back();
        return failure;
    }
    return std::nullopt;
}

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
