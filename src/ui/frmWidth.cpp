/*
 * Lets the user edit the two view lengths held in the model and passes both typed texts through
 * NumericValue to SetViewLengths in a single call. An accepted pair is then shown in the status
 * line, given to the view through the callback and closed with accept(), in that order. A refused
 * pair returns before any of these steps. Cancel leaves the model's lengths alone.
 */
#include "ui/frmWidth.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "model/InputValues.h"
#include "model/NumberText.h"
#include "ui/LayoutUnits.h"

namespace vost {

namespace {
QString Text(Single value) {
    return QString::fromStdString(FormatSingle(value));
}
}  // namespace

QString WidthStatusText(const ModelState& model) {
    return QStringLiteral("Width = ") + Text(model.areaWidth) +
           QStringLiteral("mm  Element Size = ") + Text(model.elementSize) + QStringLiteral("mm");
}

frmWidth::frmWidth(ModelState& model, StatusSink setStatus, ViewRefresh refreshView,
                   QWidget* parent)
    : ValueDialog(model, std::move(setStatus), parent), refreshView_(std::move(refreshView)) {
    setWindowTitle(QStringLiteral("Width and Mesh Density"));
    SetFixedClientSize(this, 5130, 2595);
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Enter display area Width in mm units."), 480,
                       240, 4215, 375);
    txtWidth = MakeTextBox(this, "txtWidth", Text(model_.areaWidth), 1478, 600, 2175, 375);
    Label2 = MakeLabel(this, "Label2", QStringLiteral("mm"), 3720, 720, 255, 255);
    Label3 = MakeLabel(this, "Label3", QStringLiteral("Enter element-Size in mm units."), 480, 1080,
                       4215, 375);
    txtUnitGrid = MakeTextBox(this, "txtUnitGrid", Text(model_.elementSize), 1478, 1440, 2175, 375);
    Label4 = MakeLabel(this, "Label4", QStringLiteral("mm"), 3720, 1560, 255, 255);
    cmdOK = MakeButton(this, "cmdOK", QStringLiteral("OK"), 1080, 2040, 1455, 375);
    cmdCancel = MakeButton(this, "cmdCancel", QStringLiteral("Cancel"), 2640, 2040, 1455, 375);
    // Return pressed in either text box triggers OK.
    cmdOK->setDefault(true);

    connect(cmdOK, &QPushButton::clicked, this, &frmWidth::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmWidth::cmdCancel_Click);
    FitCaptions(this);
}

void frmWidth::cmdOK_Click() {
    // A zero, negative or unreadable length cannot span a view or a grid; nothing is stored
    // and the dialog stays open for the correction.
    if (const auto refusal = SetViewLengths(model_, NumericValue(txtWidth->text().toStdString()),
                                            NumericValue(txtUnitGrid->text().toStdString()))) {
        // Index 0 is the first length passed, the width; any other index points the user to the
        // element-size box.
        RefuseBox(refusal->index == 0 ? txtWidth : txtUnitGrid, refusal->message);
        return;
    }
    // The text is built from the model and not from the boxes, so it must follow SetViewLengths
    // and shows the lengths as stored.
    ShowStatus(WidthStatusText(model_));
    // Calling an empty std::function throws, so a dialog made without a view callback skips this
    // step.
    if (refreshView_) {
        refreshView_();
    }
    accept();
}

void frmWidth::cmdCancel_Click() {
    reject();
}

}  // namespace vost
