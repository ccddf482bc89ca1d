/*
 * Chooses between Japanese and English from locale values or an exact name, keeping no state
 * between calls.
 */
#include "model/MessageLanguage.h"

#include <cstdlib>

namespace vost {

Language LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value != nullptr && *value != '\0') {
            // The first non-empty value ends the search: "C" in lcAll gives English even when lang
            // is "ja_JP.UTF-8".
            return std::string_view(value).starts_with("ja") ? Language::Japanese
                                                             : Language::English;
        }
    }
    return Language::English;
}

Language LanguageFromEnvironment() {
    return LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

std::optional<Language> ParseLanguage(std::string_view name) {
    // The match is exact, so "JA" and "ja_JP" give nullopt.
    if (name == "ja") {
        return Language::Japanese;
    }
    if (name == "en") {
        return Language::English;
    }
    return std::nullopt;
}

std::string_view LanguageName(Language language) {
    // Both names are literals, so the returned view stays valid.
    return language == Language::English ? "en" : "ja";
}

}  // namespace vost
