#pragma once
// What an operation started by a click or a command asks the window to do next. The core
// never touches the window: it changes the model and returns this; ui/ carries it out.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/MessageCatalog.h"
#include "model/Types.h"

namespace vost {

inline constexpr const char* kWarningTitle = "警告";
inline constexpr const char* kReviewModel = "モデルを再検討してください。";

// A message box with the exclamation icon and an OK button: a title and lines of text, each
// a code of the message catalog with its values. `title` and `text` hold the Japanese words,
// as the window shows them; Title and Text give them in either language.
struct Message {
    std::string title;
    std::string text;
    Phrase heading;
    std::vector<Phrase> lines;  // joined by line breaks

    Message() = default;
    Message(MessageCode title, std::vector<Phrase> lines);
    // A message whose words have no code yet: shown as they are in every language.
    Message(std::string title, std::string text);

    std::string Title(Language language) const;
    std::string Text(Language language) const;
    // The id of the code that says what happened: the last line that does more than frame
    // the message (the file error's heading, the advice to review the model); the lines
    // before it say where or in what. "verbatim" when no line has a code.
    std::string_view Code() const;
    // Adds a line at the end.
    Message& Append(Phrase line);

    // Two messages are the same when they show the same words in the window.
    bool operator==(const Message& other) const {
        return title == other.title && text == other.text;
    }
};

inline Message Warning(std::string text) {
    return Message{kWarningTitle, std::move(text)};
}
inline Message Warning(std::vector<Phrase> lines) {
    return Message{MessageCode::TitleWarning, std::move(lines)};
}
inline Message Warning(Phrase line) {
    return Warning(std::vector<Phrase>{std::move(line)});
}
inline Message Warning(MessageCode code) {
    return Warning(Phrase{code, {}});
}

// A mark drawn over the canvas that is not part of the model; the next redraw removes it.
struct Marker {
    enum class Kind { None, DomainCorner, CellHighlight };
    Kind kind = Kind::None;
    // DomainCorner: the corner (x1, y1) and the circle radius. CellHighlight: the lower-left
    // (x1, y1) and upper-right (x2, y2) corners of the cell.
    Single x1 = 0, y1 = 0, x2 = 0, y2 = 0, radius = 0;
};

struct ClickResult {
    std::optional<Message> message;      // a refusal or failure to show
    Marker marker;                       // drawn after the action
    bool beep = false;                   // sound the bell
    bool redraw = false;                 // redraw the model (DrawCanvas)
    bool viewChanged = false;            // the view scale changed (ApplyViewScale first)
    std::optional<std::string> readout;  // text for the pointer read-out label
};

}  // namespace vost
