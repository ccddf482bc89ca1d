#pragma once
// The view, owned by view/ (the layout and Move Origin write it; the model file stores the
// origin ratios): where the drawing's origin sits and which map is shown. Undo leaves it.
#include "model/Types.h"

namespace vost {

struct ViewState {
    // mm; areaHeight, originX and originY are derived by the layout.
    Single areaHeight = 0, originX = 0, originY = 0;
    Single originRatioX = 0.5F, originRatioY = 0.5F;
    Integer imageMode = 1;

    bool operator==(const ViewState&) const = default;
};

}  // namespace vost
