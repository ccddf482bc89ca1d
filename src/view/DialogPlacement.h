#pragma once
// Where a modeless dialog goes so that it leaves the main window's map in sight: below the
// main window when it fits on the screen, else beside it (right, then left), else as low on
// the screen as it fits, over the bottom of the window rather than the map above it. Screen
// pixels, frames included.
namespace vost {

struct ScreenRect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }   // one past the last column
    int bottom() const { return top + height; }  // one past the last row
};

struct ScreenPoint {
    int x = 0, y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// Top-left corner of a dialog frame of dialogWidth x dialogHeight next to mainFrame, within
// `screen` (the available area) as far as it fits.
ScreenPoint PlaceBesideWindow(ScreenRect mainFrame, int dialogWidth, int dialogHeight,
                              ScreenRect screen);

// The same for a dialog that must leave two parts of the main window in sight, the map
// (`canvas`) and the status line (`status`): beside the window as above when that covers
// neither; else above the window, over the colour bar beside the map, or in a corner of the
// screen, the first that covers neither; else where it covers no status line and the least
// of the map.
ScreenPoint PlaceClearOf(ScreenRect mainFrame, ScreenRect canvas, ScreenRect status,
                         int dialogWidth, int dialogHeight, ScreenRect screen);

}  // namespace vost
