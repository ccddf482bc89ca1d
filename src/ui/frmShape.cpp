/*
 * Turns the chosen radio button into the model's mouseMode. OK resets clickStage, finds the
 * checked button in a table and takes over its mode, unless that tool needs a design domain and
 * none is defined. In that case a warning is shown and the previous mode stays. Cancel changes
 * nothing in the model.
 */
#include "ui/frmShape.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "ui/DomainWarning.h"
#include "ui/LayoutUnits.h"

namespace vost {

// The model is held by reference and must outlive the dialog.
frmShape::frmShape(ModelState& model, QWidget* parent) : QDialog(parent), model_(model) {
    setWindowTitle(QStringLiteral("Shape"));
    SetFixedClientSize(this, 3840, 3480);
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Choose what you want to draw."), 240, 240,
                       3015, 255);
    optDesignDomain = MakeOption(this, "optDesignDomain", QStringLiteral("Setup Design Domain"),
                                 480, 600, 2655, 255);
    optDeleteDesignDomain = MakeOption(this, "optDeleteDesignDomain",
                                       QStringLiteral("Delete Design Domain"), 480, 960, 2895, 255);
    optAddElements =
        MakeOption(this, "optAddElements", QStringLiteral("Add Design Structural Elements"), 480,
                   1320, 3015, 255);
    optAddNonDesignElements =
        MakeOption(this, "optAddNonDesignElements",
                   QStringLiteral("Add Non-Design Structural Elements"), 480, 1680, 3255, 255);
    optRemoveElements =
        MakeOption(this, "optRemoveElements", QStringLiteral("Delete Structural Elements"), 480,
                   2040, 2655, 255);
    optDoNot = MakeOption(this, "optDoNot", QStringLiteral("Nothing"), 480, 2400, 2655, 255);
    cmdOK = MakeButton(this, "cmdOK", QStringLiteral("OK"), 600, 2880, 1095, 495);
    cmdCancel = MakeButton(this, "cmdCancel", QStringLiteral("Cancel"), 1920, 2880, 1095, 495);
    cmdOK->setDefault(true);

    // Every opening starts from "Nothing"; the click mode in force is left alone.
    optDoNot->setChecked(true);

    connect(cmdOK, &QPushButton::clicked, this, &frmShape::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmShape::cmdCancel_Click);
    FitCaptions(this);
}

void frmShape::cmdOK_Click() {
    // Reset on every OK, even when the domain warning then leaves mouseMode as it was.
    model_.clickStage = 0;
    struct Choice {
        QRadioButton* option;
        Integer mode;
        bool needsDomain;
    };
    // One row ties a button to its mode and to its need for a domain, so a further tool needs a
    // button and a row here. "Nothing" is a real choice: pressing OK on the untouched dialog sets
    // kNothing and so ends the tool in force.
    const Choice choices[] = {
        {optDesignDomain, mode::kDesignDomain, false},
        {optAddElements, mode::kAddDesign, true},
        {optRemoveElements, mode::kRemoveElements, true},
        {optAddNonDesignElements, mode::kAddNonDesign, true},
        {optDeleteDesignDomain, mode::kDeleteDomain, true},
        {optDoNot, mode::kNothing, false},
    };
    for (const Choice& choice : choices) {
        if (!choice.option->isChecked()) {
            continue;
        }
        // For example, "Add Design Structural Elements" without a domain shows the warning and
        // leaves mouseMode alone, while "Setup Design Domain" passes, since it needs none.
        if (choice.needsDomain && model_.domainDefined == kFalse) {
            ShowDomainWarning(this);
        } else {
            model_.mouseMode = choice.mode;
        }
        // The radio buttons share one parent and exclude each other, so no later row can be
        // checked.
        break;
    }
    // Reached after a warning too: the dialog closes and has to be opened again for another
    // choice.
    accept();
}

void frmShape::cmdCancel_Click() {
    reject();
}

}  // namespace vost
