#pragma once
// What a click on the canvas does in each mouseMode: the one action of the mode, called with
// the click in model millimetres, and the name of the undo entry that a click which changed
// the model makes. The window's dispatch looks the mode up here.
#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

using ClickAction = ClickResult (*)(ModelState& model, Single x, Single y);

struct ClickTool {
    Integer firstMode = 0, lastMode = 0;  // the modes the tool serves, both included
    ClickAction action = nullptr;
    const char* changeName = "";
};

// The tool of mouseMode; nullptr for 0, 10 and the modes without a tool, where a click does
// nothing. Every mode above 10 is a freedom tool (FreedomSet writes nothing above 14).
const ClickTool* ClickToolOf(Integer mouseMode);

}  // namespace vost
