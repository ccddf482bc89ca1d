/*
 * Asks for an export file name, from the hook when one is set and from the Qt save dialog
 * otherwise, then completes the name with the type's suffix.
 */
#include "ui/ExportPathDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <utility>

namespace vost {

namespace {

ExportPathHook& Hook() {
    static ExportPathHook hook;
    return hook;
}

}  // namespace

QString AskExportPath(QWidget* parent, const ExportFileType& type) {
    QString path = Hook() ? Hook()(parent, type)
                          : QFileDialog::getSaveFileName(parent, type.caption, QDir::currentPath(),
                                                         type.filter);
    // With the suffix vtu, "plot" becomes "plot.vtu", while "plot.2" counts as having a suffix and
    // is kept. The empty path of a cancelled dialog must stay empty.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        path += QLatin1Char('.') + type.suffix;
    }
    return path;
}

ExportPathHook SetExportPathHook(ExportPathHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

}  // namespace vost
