// The message catalog: every code has both texts with the same values, its own id, and
// renders what the core passes; messages know their code; the locale picks the language.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/Feedback.h"
#include "model/MessageCatalog.h"
#include "model/MessageLanguage.h"
#include "model/ModelFile.h"

namespace vost {
namespace {

// The placeholders a template holds, e.g. {"{0}", "{2}"}.
std::multiset<std::string> Placeholders(std::string_view text) {
    // A multiset keeps repeats, so a value named twice in one language must be named twice in the
    // other, while the order of the values may differ between the two.
    std::multiset<std::string> found;
    // The bound is written as i + 2 < size because size() - 2 would wrap around to a huge number
    // for a text shorter than two characters.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        // Exactly one character fits between the braces and it is not checked to be a digit. "{0}"
        // is found; in "{10}" the character two places after the brace is '0', so it is not
        // counted.
        if (text[i] == '{' && text[i + 2] == '}') {
            found.insert(std::string(text.substr(i, 3)));
        }
    }
    return found;
}

// The loop runs over AllMessageCodes(), so a code is covered as soon as that list holds it. The
// set of ids lives outside the loop, since a repeated id shows only when the codes are compared
// with each other.
TEST(MessageCatalog, EveryCodeHasAnIdAndBothTextsWithTheSameValues) {
    std::set<std::string_view> ids;
    for (const MessageCode code : AllMessageCodes()) {
        const std::string_view id = CodeId(code);
        EXPECT_TRUE(ids.insert(id).second) << "id used twice: " << id;
        const std::string_view japanese = Template(code, Language::Japanese);
        const std::string_view english = Template(code, Language::English);
        EXPECT_FALSE(japanese.empty()) << id;
        EXPECT_FALSE(english.empty()) << id;
        EXPECT_EQ(Placeholders(japanese), Placeholders(english)) << id;
        // The English text is English: no byte beyond ASCII but the times sign.
        std::string rest(english);
        // The sign takes more than one byte in UTF-8, so the erased length comes from the literal
        // and not from a count of 1. Each pass removes one sign, and the loop ends when find
        // reports npos.
        for (auto at = rest.find("×"); at != std::string::npos; at = rest.find("×"))
            rest.erase(at, std::string("×").size());
        // Plain char may be signed or unsigned, depending on the platform. The cast makes every
        // byte from 0x80 up negative on both, so the check means the same everywhere.
        for (const char c : rest)
            EXPECT_GE(static_cast<signed char>(c), 0) << id;
    }
}

TEST(MessageCatalog, RendersValuesInPlaceAndEscapesBytesThatAreNotText) {
    // The length 3 is needed because a string built from the bare literal would stop at the zero
    // byte and hold only "1".
    const Phrase phrase{MessageCode::FileNotNumber, {"7", "12", std::string("1\0x", 3)}};
    EXPECT_EQ(Render(phrase, Language::Japanese),
              "第7レコード (12行目)の値 \"1\\x00x\" は数値ではありません。");
    EXPECT_EQ(Render(phrase, Language::English),
              "Record 7 (line 12): the value \"1\\x00x\" is not a number.");
    EXPECT_EQ(ValueCount(MessageCode::FileNotNumber), 3);
    // A phrase with too few values leaves the missing ones out instead of failing.
    EXPECT_EQ(Render(Phrase{MessageCode::FileMissing, {}}, Language::English),
              "The file does not exist: ");
}

// Both members are std::string and not const char*, so that an input can contain a zero byte.
struct EscapeCase {
    std::string in;
    std::string out;
};

// Escaping works byte by byte: each byte of a broken sequence gets its own \xNN with two
// upper-case hex digits, so the three bytes of the surrogate give three escapes. The byte-order
// mark is split into two literals because a hex escape in C++ swallows all hex digits after it,
// and the "1" would become part of \xBF.
TEST(PrintableText, KeepsTextAndEscapesEverythingElse) {
    const EscapeCase cases[] = {
        {"plain 1.5E+38", "plain 1.5E+38"},
        {"要素 ×", "要素 ×"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there\r\n", "tab\\x09here\\x0D\\x0A"},
        {"\x7F", "\\x7F"},
        {"\xEF\xBB\xBF"
         "1",
         "\xEF\xBB\xBF"
         "1"},                                // U+FEFF is a character
        {"\xFF\xFE", "\\xFF\\xFE"},           // not UTF-8
        {"\xC0\xAF", "\\xC0\\xAF"},           // overlong '/'
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
        {"\xE3\x81", "\\xE3\\x81"},           // cut sequence
        {"\xC2\x85", "\\xC2\\x85"},           // C1 control
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrintableText(c.in), c.out) << c.out;
    }
}

TEST(Message, CodedMessagesGiveTheirWordsInBothLanguagesAndTheirCode) {
    const Message m{
        MessageCode::TitleModelFile,
        {Phrase{MessageCode::FileOpenError, {}}, Phrase{MessageCode::FileMissing, {"/x.model"}}}};
    // The members title and text hold the Japanese words without a language being asked for;
    // Title() and Text() render the same phrases in the language given.
    EXPECT_EQ(m.title, "データ読込");
    EXPECT_EQ(m.text,
              "ファイルを開くときにエラーが発生しました。\nファイルを選んでください。\n"
              "ファイルがありません: /x.model");
    EXPECT_EQ(m.Title(Language::English), "Model file");
    EXPECT_EQ(m.Text(Language::English),
              "An error occurred with the file.\nPlease choose a file.\n"
              "The file does not exist: /x.model");
    // With several phrases the code is that of the last one: the general FileOpenError comes
    // first, and FileMissing, which names the cause, decides. Append below moves the code on in
    // the same way.
    EXPECT_EQ(m.Code(), "model_file.missing");

    Message w = Warning(Phrase{MessageCode::ReviewModel, {}});
    EXPECT_EQ(w.Code(), "general.review_model");
    w.Append(Phrase{MessageCode::OutOfMemory, {}});
    EXPECT_EQ(w.text, "モデルを再検討してください。\nメモリが不足しています。");
    EXPECT_EQ(w.Code(), "general.out_of_memory");

    // A warning made from a plain string has no phrase to translate, so the English request
    // returns the given words, and the title stays Japanese too.
    const Message verbatim = Warning("そのまま");
    EXPECT_EQ(verbatim.Text(Language::English), "そのまま");
    EXPECT_EQ(verbatim.Title(Language::English), "警告");
    EXPECT_EQ(verbatim.Code(), "verbatim");
}

TEST(MessageCatalog, TheTitleConstantsAreTheCatalogsWords) {
    EXPECT_EQ(Template(MessageCode::TitleWarning, Language::Japanese), kWarningTitle);
    EXPECT_EQ(Template(MessageCode::TitleModelFile, Language::Japanese), kModelFileTitle);
    EXPECT_EQ(Template(MessageCode::ReviewModel, Language::Japanese), kReviewModel);
}

// A null pointer stands for a variable that is not set and "" for one that is set but empty. Both
// are passed over when the language is chosen.
struct LocaleCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language expected;
};

// The first value that is neither null nor empty decides alone, even when it names no supported
// language: "C" in LC_ALL gives English although both others say ja_JP, while "" in LC_ALL leaves
// the choice to LC_MESSAGES.
TEST(MessageLanguage, TheFirstSetOfLcAllLcMessagesLangDecides) {
    const LocaleCase cases[] = {
        {nullptr, nullptr, nullptr, Language::English},
        {nullptr, nullptr, "C", Language::English},
        {nullptr, nullptr, "ja_JP.UTF-8", Language::Japanese},
        {nullptr, "en_US.UTF-8", "ja_JP.UTF-8", Language::English},
        {"", "ja_JP.UTF-8", "C", Language::Japanese},
        {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", Language::English},
        {"ja", nullptr, "en_GB", Language::Japanese},
        {"POSIX", "", "", Language::English},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageOfLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
    EXPECT_EQ(ParseLanguage("ja"), Language::Japanese);
    EXPECT_EQ(ParseLanguage("en"), Language::English);
    // ParseLanguage is strict where LanguageOfLocale falls back to English: a different letter
    // case or an empty text gives no language at all.
    EXPECT_EQ(ParseLanguage("EN"), std::nullopt);
    EXPECT_EQ(ParseLanguage(""), std::nullopt);
    EXPECT_EQ(LanguageName(Language::English), "en");
}

}  // namespace
}  // namespace vost
