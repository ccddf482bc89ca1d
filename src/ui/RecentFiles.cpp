/*
 * Keeps a short list of paths under one key of an INI file. Add and Remove each load the list,
 * change it and store it whole, so nothing is cached between calls. The file is chosen anew each
 * time by SettingsFile, which the window language also uses for its own key.
 */
#include "ui/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace vost {

namespace {

constexpr const char* kKey = "recentModels";

QString& Override() {
    static QString path;
    return path;
}

}  // namespace

void RecentFiles::SetSettingsFile(const QString& path) {
    Override() = path;
}

QString RecentFiles::SettingsFile() {
    if (!Override().isEmpty())
        return Override();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vost/recent.ini");
}

QStringList RecentFiles::Load() {
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    QStringList files = settings.value(QString::fromLatin1(kKey)).toStringList();
    // Empty entries go before the length is cut, so they cannot push real files out.
    files.removeAll(QString());
    while (files.size() > kMaxEntries)
        files.removeLast();
    return files;
}

void RecentFiles::Add(const QString& path) {
    if (path.isEmpty())
        return;  // a model that was never in a file
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = Load();
    // Removing before prepending moves a known file instead of doubling it: A, B, C with C added
    // becomes C, A, B.
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kMaxEntries)
        files.removeLast();
    Store(files);
}

void RecentFiles::Remove(const QString& path) {
    QStringList files = Load();
    // The settings are written only when the path was in the list.
    if (files.removeAll(QFileInfo(path).absoluteFilePath()) > 0)
        Store(files);
}

void RecentFiles::Store(const QStringList& files) {
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    settings.setValue(QString::fromLatin1(kKey), files);
}

}  // namespace vost
