#pragma once
// The file name for an export, asked with the platform's standard save dialog. A test sets a
// hook that answers instead, so that no dialog ever blocks it.
#include <QString>
#include <functional>

class QWidget;

namespace vost {

struct ExportFileType {
    QString caption;  // dialog title
    QString filter;   // "VTK unstructured grid (*.vtu)"
    QString suffix;   // "vtu": added when the name has no suffix of its own
};

using ExportPathHook = std::function<QString(QWidget* parent, const ExportFileType& type)>;

// The chosen path with its suffix, or an empty string when the user cancelled.
QString AskExportPath(QWidget* parent, const ExportFileType& type);

// Replaces the hook; an empty hook shows the real dialog again. Returns the old hook.
ExportPathHook SetExportPathHook(ExportPathHook hook);

}  // namespace vost
