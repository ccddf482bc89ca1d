#pragma once
// The program's icon (the one the desktop entry names), for its windows: window managers
// and task bars show it.
#include <QIcon>

namespace vost {

// Drawn from the SVG built into the program at the sizes desktops ask for; the SVG is read
// with QtSvg directly, so that no image-format plugin is needed.
QIcon ApplicationIcon();

}  // namespace vost
