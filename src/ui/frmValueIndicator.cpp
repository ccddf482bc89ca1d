/*
 * Chooses which value read-out the mouse gives by setting the model's mouseMode, the only thing it
 * writes there. The constructor builds the choices with "Nothing" selected, and OK maps the
 * checked one to its mode. OK on the untouched dialog therefore has no effect on the model.
 */
#include "ui/frmValueIndicator.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "ui/LayoutUnits.h"

namespace vost {

// The model is kept by reference and must outlive the dialog; frmMain runs it with exec() on its
// own model.
frmValueIndicator::frmValueIndicator(ModelState& model, QWidget* parent)
    : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("frmValueIndicator"));
    setWindowTitle(QStringLiteral("Values"));
    SetFixedClientSize(this, 3375, 3480);
    setModal(true);

    // Place hands back the widget it was given, so creating, naming and storing fit in one
    // expression. The label is not stored, as its parent owns it.
    Place(new QLabel(QStringLiteral("Choose what you want to check."), this), "Label1", 240, 240,
          2895, 375);
    // The radio buttons share this parent and so form one exclusive group.
    optDisplacementValue_ = Place(new QRadioButton(QStringLiteral("Displacement value"), this),
                                  "optDisplacementValue", 480, 720, 2415, 255);
    optStressValue_ = Place(new QRadioButton(QStringLiteral("von Mises Stress value"), this),
                            "optStressValue", 480, 1095, 2415, 255);
    optLoadValue_ = Place(new QRadioButton(QStringLiteral("Applied Load value"), this),
                          "optLoadValue", 480, 1470, 2415, 375);
    optNeuronValue_ = Place(new QRadioButton(QStringLiteral("Potential value"), this),
                            "optNeuronValue", 480, 1965, 2415, 255);
    optDoNot_ =
        Place(new QRadioButton(QStringLiteral("Nothing"), this), "optDoNot", 480, 2340, 2295, 255);
    auto* ok = Place(new QPushButton(QStringLiteral("OK"), this), "cmdOK", 540, 2880, 1095, 495);
    auto* exit =
        Place(new QPushButton(QStringLiteral("Cancel"), this), "cmdExit", 1800, 2880, 1095, 495);
    ok->setDefault(true);

    // The dialog does not show the mode in force: it opens on "Nothing" even while a read-out is
    // active.
    optDoNot_->setChecked(true);

    connect(ok, &QPushButton::clicked, this, &frmValueIndicator::cmdOK_Click);
    connect(exit, &QPushButton::clicked, this, &frmValueIndicator::cmdExit_Click);
    FitCaptions(this);
}

// "Nothing" keeps whatever mode is in force, as Cancel does: the dialog chooses a read-out,
// it is not the place to switch an editing tool off.
void frmValueIndicator::cmdOK_Click() {
    // At most one button is checked, so the order of the tests does not matter, and optDoNot_
    // needs no branch. With kAddDesign in force, "von Mises Stress value" replaces it by
    // kStressValue, while "Nothing" leaves kAddDesign.
    if (optDisplacementValue_->isChecked()) {
        model_.mouseMode = mode::kDispValue;
    } else if (optStressValue_->isChecked()) {
        model_.mouseMode = mode::kStressValue;
    } else if (optNeuronValue_->isChecked()) {
        model_.mouseMode = mode::kNeuronValue;
    } else if (optLoadValue_->isChecked()) {
        model_.mouseMode = mode::kLoadValue;
    }
    // Accepted whether or not the mode changed; the result does not tell the caller which, and
    // frmMain ignores it.
    accept();
}

void frmValueIndicator::cmdExit_Click() {
    reject();
}

}  // namespace vost
