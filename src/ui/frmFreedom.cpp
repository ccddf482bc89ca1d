/*
 * Turns the choice of a support into the click mode of the model; no node is changed here. The
 * constructor switches the click mode off, and cmdOK_Click sets the new one from the checked
 * button. Cancel, or OK without a design domain, leaves it off.
 */
#include "ui/frmFreedom.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "ui/DomainWarning.h"
#include "ui/LayoutUnits.h"

namespace vost {

frmFreedom::frmFreedom(ModelState& model, QWidget* parent) : QDialog(parent), model_(model) {
    model_.mouseMode = mode::kNothing;

    setWindowTitle(QStringLiteral("Freedom Conditions"));
    SetFixedClientSize(this, 3720, 3195);
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Choose individual node settings."), 353, 240,
                       3015, 255);
    optFixX =
        MakeOption(this, "optFixX", QStringLiteral("X-Displacement Fixed"), 900, 720, 2055, 180);
    optFixY =
        MakeOption(this, "optFixY", QStringLiteral("Y-Displacement Fixed"), 900, 1080, 2055, 180);
    optFixXY = MakeOption(this, "optFixXY", QStringLiteral("All Displacement Fixed"), 900, 1440,
                          2175, 180);
    optFree = MakeOption(this, "optFree", QStringLiteral("Nothing"), 900, 1800, 2175, 180);
    cmdOK = MakeButton(this, "cmdOK", QStringLiteral("OK"), 713, 2400, 1095, 495);
    cmdExit = MakeButton(this, "cmdExit", QStringLiteral("Cancel"), 1913, 2400, 1095, 495);
    cmdOK->setDefault(true);
    // The preset makes sure that OK finds a checked button. Its caption "Nothing" stands for the
    // mode kFree, not for the kNothing set on opening.
    optFree->setChecked(true);

    connect(cmdOK, &QPushButton::clicked, this, &frmFreedom::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmFreedom::cmdExit_Click);
    FitCaptions(this);
}

void frmFreedom::cmdOK_Click() {
    // Without a domain the dialog still closes as accepted after the warning, so the result of
    // exec does not tell whether a mode was set.
    if (model_.domainDefined == kFalse) {
        ShowDomainWarning(this);
    } else if (optFixX->isChecked()) {
        model_.mouseMode = mode::kFixX;
    } else if (optFixY->isChecked()) {
        model_.mouseMode = mode::kFixY;
    } else if (optFixXY->isChecked()) {
        model_.mouseMode = mode::kFixXY;
    } else if (optFree->isChecked()) {
        model_.mouseMode = mode::kFree;
    }
    accept();
}

void frmFreedom::cmdExit_Click() {
    reject();
}

}  // namespace vost
