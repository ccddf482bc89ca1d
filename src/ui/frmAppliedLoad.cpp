/*
 * Lets the user type the two load components and choose whether to go on to place the load by
 * clicking. The constructor fills the boxes from the model, after the base class has cleared the
 * click mode. OK passes both numbers to the model first, and only if they are accepted does it set
 * the click mode, update the status line and close.
 */
#include "ui/frmAppliedLoad.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <utility>

#include "model/InputValues.h"
#include "model/NumberText.h"
#include "ui/DomainWarning.h"
#include "ui/LayoutUnits.h"

namespace vost {

QString LoadStatusText(const ModelState& model) {
    return QStringLiteral("x方向荷重成分 = ") + QString::fromStdString(FormatDouble(model.loadX)) +
           QStringLiteral("N   y方向荷重成分 = ") +
           QString::fromStdString(FormatDouble(model.loadY)) + QStringLiteral("N");
}

frmAppliedLoad::frmAppliedLoad(ModelState& model, StatusSink setStatus, QWidget* parent)
    : ValueDialog(model, std::move(setStatus), parent) {
    setWindowTitle(QStringLiteral("Applied Load"));
    SetFixedClientSize(this, 3720, 2745);
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Force-X: "), 120, 360, 1095, 255);
    txtLoadX = MakeTextBox(this, "txtLoadX", QString::fromStdString(FormatDouble(model_.loadX)),
                           1200, 240, 2055, 390);
    Label3 = MakeLabel(this, "Label3", QStringLiteral("N"), 3360, 360, 375, 255);
    Label2 = MakeLabel(this, "Label2", QStringLiteral("Force-Y: "), 120, 840, 1095, 255);
    txtLoadY = MakeTextBox(this, "txtLoadY", QString::fromStdString(FormatDouble(model_.loadY)),
                           1200, 720, 2055, 375);
    Label4 = MakeLabel(this, "Label4", QStringLiteral("N"), 3360, 840, 375, 255);
    optLoadOn = MakeOption(this, "optLoadOn", QStringLiteral("Specify the applied loads"), 720,
                           1320, 2415, 375);
    optLoadOff = MakeOption(this, "optLoadOff", QStringLiteral("Nothing"), 720, 1680, 2535, 375);
    cmdOK = MakeButton(this, "cmdOK", QStringLiteral("OK"), 600, 2160, 1215, 495);
    cmdExit = MakeButton(this, "cmdExit", QStringLiteral("Cancel"), 1920, 2160, 1215, 495);
    cmdOK->setDefault(true);
    // Radio buttons of one parent exclude each other, so this also leaves optLoadOn off: a click
    // mode has to be asked for at each opening.
    optLoadOff->setChecked(true);

    connect(cmdOK, &QPushButton::clicked, this, &frmAppliedLoad::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmAppliedLoad::cmdExit_Click);
    FitCaptions(this);
}

void frmAppliedLoad::cmdOK_Click() {
    const double loadX = NumericValue(txtLoadX->text().toStdString());
    const double loadY = NumericValue(txtLoadY->text().toStdString());
    // A component too large for a double cannot be analysed nor saved and read back, so it
    // is refused here and the dialog stays open for the correction.
    if (const auto refusal = SetLoadValues(model_, loadX, loadY)) {
        // The refusal's index counts the values in the order SetLoadValues takes them, so the
        // boxes must be listed the same way: 0 is X, 1 is Y.
        QLineEdit* const boxes[] = {txtLoadX, txtLoadY};
        RefuseBox(boxes[refusal->index], refusal->message);
        return;
    }
    // With the other option the mode stays at kNothing, as the base constructor set it.
    if (optLoadOn->isChecked()) {
        // Without a domain the user gets a warning and no click mode, but the dialog still reports
        // the loads and closes as accepted.
        if (model_.domainDefined == kFalse) {
            ShowDomainWarning(this);
        } else {
            model_.mouseMode = mode::kLoad;
        }
    }
    // The text is built from the model, not the boxes, so it shows the values actually held.
    ShowStatus(LoadStatusText(model_));
    accept();
}

void frmAppliedLoad::cmdExit_Click() {
    // The loads stay as they were, but the click mode that opening the dialog ended is not brought
    // back.
    reject();
}

}  // namespace vost
