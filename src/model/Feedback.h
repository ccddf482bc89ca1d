#pragma once
// What an operation started by a click or a command asks the window to do next. The core
// never touches the window: it changes the model and returns this; ui/ carries it out.
#include <optional>
#include <string>

#include "model/Types.h"

namespace vost {

inline constexpr const char* kWarningTitle = "警告";
inline constexpr const char* kReviewModel = "モデルを再検討してください。";

// A message box with the exclamation icon and an OK button.
struct Message {
    std::string title;
    std::string text;
    bool operator==(const Message&) const = default;
};

inline Message Warning(std::string text) {
    return Message{kWarningTitle, std::move(text)};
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
