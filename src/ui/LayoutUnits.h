#pragma once
// Window and control geometry given in layout units (1/20 point, 15 units per pixel at
// 96 dpi). Qt scales device-independent pixels for other densities, so the conversion is a
// fixed 15 units per pixel.
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QRadioButton;
class QPushButton;
class QWidget;

namespace vost {

// Pixels of a length in layout units, rounded to the nearest pixel.
int UnitsToPixels(int units);

// The rectangle of a control given in layout units. Its edges are converted one by one, so
// that controls that touch in layout units also touch in pixels.
QRect LayoutRect(int left, int top, int width, int height);

// The font the layouts are measured for: an 8-point sans serif with narrow Latin letters,
// so that every caption fits the width its control is given, and with Japanese glyphs for
// the messages and status texts.
QFont LayoutFont();
// For the one-line status labels of the main window, whose boxes are only 12 pixels high: a
// font whose line fits them; Japanese text falls back to the CJK face.
QFont StatusLineFont();

// Grows every label, option button and check box of the window whose caption its layout box
// would cut off (the layouts were measured for a font with a shorter line than the fonts at
// hand): to the height of the caption's line about the same centre line, and to the
// caption's width away from the side it is aligned to. Boxes large enough keep their place
// exactly. Call it once the window's controls are built.
void FitCaptions(QWidget* window);

// Gives a new control its object name and its place in layout units; returns it.
template <typename Widget>
Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(LayoutRect(left, top, width, height));
    return widget;
}

// Fixes a dialog's client area to the given size in layout units.
void SetFixedClientSize(QWidget* window, int widthUnits, int heightUnits);

// Controls of the classic dialogs: a child with its object name and text at its place.
// A label whose caption ends in ": " is right-aligned, as it names the box after it.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                  int width, int height);
QLineEdit* MakeTextBox(QWidget* parent, const char* name, const QString& text, int left, int top,
                       int width, int height);
QRadioButton* MakeOption(QWidget* parent, const char* name, const QString& caption, int left,
                         int top, int width, int height);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left,
                        int top, int width, int height);

}  // namespace vost
