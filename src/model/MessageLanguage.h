#pragma once
// Which language a program without a window speaks: the locale's, unless the user chose.
#include <optional>
#include <string_view>

#include "model/MessageCatalog.h"

namespace vost {

// Japanese when the locale that decides messages starts with "ja", English otherwise. As
// POSIX orders them, the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty
// decides; a null pointer stands for an unset variable.
Language LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);

// LanguageOfLocale of this process's environment.
Language LanguageFromEnvironment();

// "ja" or "en" (the values of --lang); nullopt for anything else.
std::optional<Language> ParseLanguage(std::string_view name);

// The name ParseLanguage takes for a language.
std::string_view LanguageName(Language language);

}  // namespace vost
