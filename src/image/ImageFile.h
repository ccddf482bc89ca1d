#pragma once
// Pictures written as files: encoded in memory in the format that the file name's extension
// names (whatever QImageWriter can write: PNG, JPEG, BMP, ...), then written over the file
// by ReplaceFileContents, so that a failed write keeps the old file. QtGui.
#include <QByteArray>
#include <QImage>

#include <optional>
#include <string>

#include "model/MessageCatalog.h"

namespace vost {

// The QImageWriter format for the extension of `path` ("png", "jpeg", ...); nullopt when
// the extension names no format that can be written.
std::optional<QByteArray> ImageFormatFor(const std::string& path);

// The extensions ImageFormatFor accepts, for messages: "bmp, jpeg, jpg, png, ...".
std::string WritableImageExtensions();

// Writes `image` in the format of its extension; on failure the line that says why
// ("cannot write PATH: REASON").
std::optional<Phrase> WriteImageFile(const QImage& image, const std::string& path);

}  // namespace vost
