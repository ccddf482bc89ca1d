/*
 * Reads and writes the message language in the recent files' settings file and words messages in
 * it. The setting is read afresh for each message, so a new choice applies from the next one.
 */
#include "ui/WindowLanguage.h"

#include <QSettings>

#include "model/MessageLanguage.h"
#include "ui/RecentFiles.h"

namespace vost {

namespace {
constexpr const char* kKey = "messageLanguage";
}  // namespace

Language WindowLanguage() {
    const QSettings settings(RecentFiles::SettingsFile(), QSettings::IniFormat);
    const std::string name = settings.value(QString::fromLatin1(kKey)).toString().toStdString();
    // A stored name that ParseLanguage does not recognise gives Japanese.
    return ParseLanguage(name).value_or(Language::Japanese);
}

void KeepWindowLanguage(Language language) {
    QSettings settings(RecentFiles::SettingsFile(), QSettings::IniFormat);
    // The length is passed along so that the conversion does not depend on a terminating null.
    settings.setValue(QString::fromLatin1(kKey),
                      QString::fromLatin1(LanguageName(language).data(),
                                          static_cast<qsizetype>(LanguageName(language).size())));
}

std::pair<QString, QString> ShownWords(const Message& message) {
    const Language language = WindowLanguage();
    return {QString::fromStdString(message.Title(language)),
            QString::fromStdString(message.Text(language))};
}

}  // namespace vost
