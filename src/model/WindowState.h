#pragma once
// The window's own state, owned by ui/: the canvas tool with a pick in progress, and the run
// and file flags. The model file leaves it alone. It stays in the one record because the
// core resets it (the analysis and every optimisation step set mouseMode 0, Clear Model and
// undo end a pick) and undo must see a half-done domain setup; what a click does in each
// mode is view/ClickTools.h.
#include <string>

#include "model/Types.h"

namespace vost {

// Values of mouseMode: what a click on the canvas does.
namespace mode {
inline constexpr Integer kNothing = 0;
inline constexpr Integer kDesignDomain = 1;
inline constexpr Integer kAddDesign = 2;
inline constexpr Integer kAddNonDesign = 3;
inline constexpr Integer kDeleteDomain = -1;
inline constexpr Integer kRemoveElements = -2;
inline constexpr Integer kLoad = 4;
inline constexpr Integer kDispValue = 5;
inline constexpr Integer kStressValue = 6;
inline constexpr Integer kNeuronValue = 7;
inline constexpr Integer kLoadValue = 8;
inline constexpr Integer kMoveOrigin = 9;
inline constexpr Integer kFixX = 11;
inline constexpr Integer kFixY = 12;
inline constexpr Integer kFixXY = 13;
inline constexpr Integer kFree = 14;
}  // namespace mode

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
