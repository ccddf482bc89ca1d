#pragma once
// The language of the window's messages: Japanese, unless the user chose English once with
// `vost --lang en`; the choice is kept in the settings file of the recent files.
#include <QString>
#include <utility>

#include "model/Feedback.h"

namespace vost {

Language WindowLanguage();
void KeepWindowLanguage(Language language);

// The title and text a message box shows for the message, in the window's language.
std::pair<QString, QString> ShownWords(const Message& message);

}  // namespace vost
