#include "view/FitView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vost {

std::optional<FittedView> FitDomain(const ModelState& m, double canvasWidth, double canvasHeight) {
    constexpr double kMargin = 1.1;  // a twentieth of the view on each side
    const double w = static_cast<double>(m.domainXMax) - m.domainXMin;
    const double h = static_cast<double>(m.domainYMax) - m.domainYMin;
    if (m.domainDefined != kTrue || !(w > 0) || !(h > 0) || !(canvasWidth > 0) ||
        !(canvasHeight > 0)) {
        return std::nullopt;
    }
    const double aspect = canvasHeight / canvasWidth;
    const double width = std::max(w, h / aspect) * kMargin;
    const double height = width * aspect;
    // The canvas spans x from originX - areaWidth to originX, y from originY - areaHeight up
    // to originY; the domain sits in the middle of both.
    const double originX = m.domainXMax + (width - w) / 2;
    const double originY = m.domainYMax + (height - h) / 2;
    const FittedView view{static_cast<Single>(width), static_cast<Single>(originX / width),
                          static_cast<Single>(originY / height)};
    if (!std::isfinite(view.areaWidth) || !(view.areaWidth > 0) ||
        !std::isfinite(view.originRatioX) || !std::isfinite(view.originRatioY)) {
        return std::nullopt;
    }
    return view;
}

}  // namespace vost
