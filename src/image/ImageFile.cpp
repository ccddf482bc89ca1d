/*
 * Maps a path's extension to a QImageWriter format, encodes the picture into a byte array and only
 * then hands the bytes over for the file, so neither an unknown format nor a failed encoding
 * touches what is on disk.
 */
#include "image/ImageFile.h"

#include <QBuffer>
#include <QImageWriter>
#include <QList>

#include <filesystem>

#include "model/FileReplacement.h"

namespace vost {

std::optional<QByteArray> ImageFormatFor(const std::string& path) {
    const QByteArray extension =
        QByteArray::fromStdString(std::filesystem::path(path).extension().string()).toLower();
    // The extension keeps its dot: "a.PNG" gives ".png", "a." only "." and "a" nothing, so fewer
    // than two characters name no format.
    if (extension.size() < 2) {
        return std::nullopt;
    }
    const QByteArray format = extension.mid(1);
    // SVG is drawn by the painter on its own path, not written from a raster picture.
    if (format == "svg" || !QImageWriter::supportedImageFormats().contains(format)) {
        return std::nullopt;
    }
    return format;
}

// Reads the same list as ImageFormatFor and leaves out svg as it does, so a message names just
// what that function accepts.
std::string WritableImageExtensions() {
    std::string list;
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        if (format == "svg") {
            continue;
        }
        list += (list.empty() ? "" : ", ") + format.toStdString();
    }
    return list;
}

std::optional<Phrase> WriteImageFile(const QImage& image, const std::string& path) {
    const auto format = ImageFormatFor(path);
    if (!format) {
        return Phrase{MessageCode::ImageNoFormat, {path, WritableImageExtensions()}};
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, *format);
    if (!writer.write(image)) {
        return Phrase{MessageCode::FileWriteReason, {path, writer.errorString().toStdString()}};
    }
    const ReplaceResult result = ReplaceFileContents(path, bytes.toStdString());
    if (result.failure) {
        return ReplaceFailureLine(path, result);
    }
    return std::nullopt;
}

}  // namespace vost
