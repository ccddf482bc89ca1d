#pragma once
// The window's own state, owned by ui/: the canvas tool with a pick in progress, and the run
// and file flags. Undo, the model file and the analysis leave it alone.
#include <string>

#include "model/Types.h"

namespace vost {

// What a click on the canvas does (mouseMode, see mode::) and how far a two-click pick got.
struct ClickState {
    Integer mouseMode = 0, clickStage = 0;
    Integer pickCol1 = 0, pickRow1 = 0, pickCol2 = 0, pickRow2 = 0;
    // Lower-left edge before the first corner of a domain setup: the domain's own edge while
    // the setup waits for its second corner (the first click writes the new one at once).
    Single setupPreviousXMin = 0, setupPreviousYMin = 0;

    bool operator==(const ClickState&) const = default;
};

struct RunFlags {
    Flag autoRun = kFalse;
    Flag historyOn = kFalse;
    std::string modelFilePath;

    bool operator==(const RunFlags&) const = default;
};

}  // namespace vost
