/*
 * Turns layout units into pixels and builds dialog controls at places given in those units. The
 * Make functions place a control through LayoutRect and name it; FitCaptions then enlarges the
 * boxes that are too small for their captions. It measures with the fonts and texts the controls
 * have at that moment, so both must be set before it is called.
 */
#include "ui/LayoutUnits.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "view/ViewGeometry.h"

namespace vost {

int UnitsToPixels(int units) {
    // Divides in floating point and rounds: 40 units at 15 per pixel are 2.67 and give 3, where
    // integer division would give 2.
    return static_cast<int>(std::lround(static_cast<double>(units) / kUnitsPerPixel));
}

QRect LayoutRect(int left, int top, int width, int height) {
    const int x1 = UnitsToPixels(left);
    const int y1 = UnitsToPixels(top);
    const int x2 = UnitsToPixels(left + width);
    const int y2 = UnitsToPixels(top + height);
    // The width is the difference of the converted edges: left 20 and width 20 give edges 1 and 3,
    // so 2 pixels, though 20 units alone convert to 1. A neighbour starting at 40 then begins at
    // pixel 3, without gap or overlap.
    return QRect(x1, y1, x2 - x1, y2 - y1);
}

QFont LayoutFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setPointSize(8);
    return font;
}

QFont StatusLineFont() {
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK JP")});
    font.setPointSize(8);
    return font;
}

void SetFixedClientSize(QWidget* window, int widthUnits, int heightUnits) {
    window->setFixedSize(UnitsToPixels(widthUnits), UnitsToPixels(heightUnits));
}

void FitCaptions(QWidget* window) {
    for (QWidget* control : window->findChildren<QWidget*>()) {
        QSize needed;
        bool growsLeft = false;
        if (auto* label = qobject_cast<QLabel*>(control)) {
            // An empty label has no caption to measure, so its box stays as laid out.
            if (label->text().isEmpty())
                continue;
            needed = label->sizeHint();
            growsLeft = (label->alignment() & Qt::AlignRight) != 0;
        } else if (qobject_cast<QRadioButton*>(control) || qobject_cast<QCheckBox*>(control)) {
            needed = control->sizeHint();
        } else {
            continue;
        }
        QRect box = control->geometry();
        if (needed.height() > box.height()) {
            // Half of the missing height goes above: a box of 12 that needs 17 moves up by 5 / 2 =
            // 2 and ends 3 lower.
            box.translate(0, -(needed.height() - box.height()) / 2);
            box.setHeight(needed.height());
        }
        if (needed.width() > box.width()) {
            // A right-aligned label keeps its right edge, so it does not grow over the box it
            // names. QRect's right() is left + width - 1, hence the + 1.
            if (growsLeft)
                box.setLeft(box.right() + 1 - needed.width());
            else
                box.setWidth(needed.width());
        }
        control->setGeometry(box);
    }
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                  int width, int height) {
    auto* label = Place(new QLabel(caption, parent), name, left, top, width, height);
    // The blank after the colon counts: a caption ending in ":" alone is left-aligned.
    const bool namesNextBox = caption.endsWith(QStringLiteral(": "));
    label->setAlignment((namesNextBox ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return label;
}

QLineEdit* MakeTextBox(QWidget* parent, const char* name, const QString& text, int left, int top,
                       int width, int height) {
    return Place(new QLineEdit(text, parent), name, left, top, width, height);
}

QRadioButton* MakeOption(QWidget* parent, const char* name, const QString& caption, int left,
                         int top, int width, int height) {
    return Place(new QRadioButton(caption, parent), name, left, top, width, height);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left,
                        int top, int width, int height) {
    auto* button = Place(new QPushButton(caption, parent), name, left, top, width, height);
    // Qt makes push buttons in a dialog auto-default, so Enter in a text box could press one of
    // them.
    button->setAutoDefault(false);
    return button;
}

}  // namespace vost
