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

}  // namespace vost
