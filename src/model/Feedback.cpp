/*
 * Builds messages and renders them from catalog phrases. The constructors keep the stored title
 * and text in step with heading and lines, and Append renders the text again; code that changes
 * lines directly must do so too, because equality compares only the stored words.
 */
#include "model/Feedback.h"

namespace vost {

Message::Message(MessageCode titleCode, std::vector<Phrase> textLines)
    : heading{titleCode, {}}, lines(std::move(textLines)) {
    title = Title(Language::Japanese);
    text = Text(Language::Japanese);
}

Message::Message(std::string titleWords, std::string textWords)
    : title(std::move(titleWords)), text(std::move(textWords)) {
    // Reads the members, since the parameters have already been moved from.
    heading = Phrase{MessageCode::Verbatim, {title}};
    lines = {Phrase{MessageCode::Verbatim, {text}}};
}

std::string Message::Title(Language language) const {
    return Render(heading, language);
}

std::string Message::Text(Language language) const {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += (i > 0 ? "\n" : "") + Render(lines[i], language);
    }
    return out;
}

std::string_view Message::Code() const {
    // Lines that only frame the message: where it happened, or what to do next.
    const auto framing = [](MessageCode code) {
        return code == MessageCode::Verbatim || code == MessageCode::FileOpenError ||
               code == MessageCode::ReviewModel;
    };
    // Searched from the end, so DomainSetupRefused followed by DomainCornersOnOneLine gives the id
    // of the second. If every line is framing, the first one that is not Verbatim decides.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (!framing(line->code)) {
            return CodeId(line->code);
        }
    }
    for (const Phrase& line : lines) {
        if (line.code != MessageCode::Verbatim) {
            return CodeId(line.code);
        }
    }
    return CodeId(MessageCode::Verbatim);
}

Message& Message::Append(Phrase line) {
    lines.push_back(std::move(line));
    text = Text(Language::Japanese);
    return *this;
}

}  // namespace vost
