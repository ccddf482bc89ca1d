#pragma once
// The short list of model files last opened or saved, newest first, kept in the user's
// settings (QSettings, an INI file under the configuration folder) between sessions.
#include <QString>
#include <QStringList>

namespace vost {

class RecentFiles {
  public:
    static constexpr int kMaxEntries = 5;

    // The settings file that holds the list; tests point it at a folder of their own. An
    // empty path means vost/recent.ini in the user's configuration folder.
    static void SetSettingsFile(const QString& path);
    static QString SettingsFile();

    static QStringList Load();
    // Puts the file at the front (its absolute path, once), keeping at most kMaxEntries.
    static void Add(const QString& path);
    static void Remove(const QString& path);

  private:
    static void Store(const QStringList& files);
};

}  // namespace vost
