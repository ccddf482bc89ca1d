/*
 * Shows the stress target, Epsilon and Lambda from the model as text and writes them back on OK.
 * The boxes are filled once, while the dialog is built; on OK their texts go together through
 * ReadControllerInput, which gives either a full set of values or a refusal. A refusal is shown
 * and leaves the model and the dialog as they are. An accepted set is stored first and then read
 * back from the model for the status text.
 */
#include "ui/frmController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "model/NumberText.h"
#include "ui/LayoutUnits.h"
#include "ui/MessageBox.h"

namespace vost {

ControllerInput ReadControllerInput(const std::string& stress, const std::string& epsilon,
                                    const std::string& lambda) {
    // The texts become numbers here and are judged together by CheckControllerValues, so the
    // dialog itself holds no limits.
    return CheckControllerValues(NumericValue(stress), NumericValue(epsilon), NumericValue(lambda));
}

std::string ControllerStatusText(const ModelState& model) {
    return "Stress Target = " + FormatSingle(model.stressTarget) +
           "MPa   Epsilon = " + std::to_string(model.epsilon) +
           "   Lambda = " + FormatSingle(model.lambda);
}

frmController::frmController(ModelState& model, std::function<void(const std::string&)> setStatus,
                             QWidget* parent)
    : QDialog(parent), model_(model), setStatus_(std::move(setStatus)) {
    setObjectName(QStringLiteral("frmController"));
    setWindowTitle(QStringLiteral("Optimization Parameter"));
    SetFixedClientSize(this, 4050, 4065);
    setModal(true);

    MakeLabel(this, "Label1", QStringLiteral("Specify a target value of stress"), 240, 240, 3255,
              255);
    MakeLabel(this, "Label3", QStringLiteral("von Mises Stress:"), 120, 840, 1455, 255)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtDpStress_ = MakeTextBox(this, "txtDpStress", QString(), 1680, 720, 1575, 375);
    MakeLabel(this, "Label6", QStringLiteral("MPa"), 3360, 840, 495, 255);
    MakeLabel(this, "Label2", QStringLiteral("Specify threshold value Epsilon"), 240, 1320, 3135,
              255);
    MakeLabel(this, "Label4", QStringLiteral("Epsilon:"), 360, 1920, 1215, 255)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtDpEpsilon_ = MakeTextBox(this, "txtDpEpsilon", QString(), 1680, 1800, 1575, 375);
    MakeLabel(this, "Label8", QStringLiteral(" and forget coefficient Lambda."), 240, 2400, 3135,
              255);
    MakeLabel(this, "Label7", QStringLiteral("Lambda:"), 240, 3000, 1335, 255)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtDpLambda_ = MakeTextBox(this, "txtDpLambda", QString(), 1680, 2880, 1575, 375);
    auto* ok = MakeButton(this, "cmdOK", QStringLiteral("OK"), 885, 3480, 1095, 495);
    auto* exit = MakeButton(this, "cmdExit", QStringLiteral("Cancel"), 2085, 3480, 1095, 495);
    ok->setDefault(true);

    connect(ok, &QPushButton::clicked, this, &frmController::cmdOK_Click);
    connect(exit, &QPushButton::clicked, this, &frmController::cmdExit_Click);

    Form_Load();
    FitCaptions(this);
}

void frmController::Form_Load() {
    // Ends the click mode in force as soon as the dialog is built, so it stays ended after Cancel
    // too.
    model_.mouseMode = mode::kNothing;
    txtDpStress_->setText(QString::fromStdString(FormatSingle(model_.stressTarget)));
    txtDpEpsilon_->setText(QString::number(model_.epsilon));
    txtDpLambda_->setText(QString::fromStdString(FormatSingle(model_.lambda)));
}

void frmController::cmdOK_Click() {
    const ControllerInput input =
        ReadControllerInput(txtDpStress_->text().toStdString(), txtDpEpsilon_->text().toStdString(),
                            txtDpLambda_->text().toStdString());
    // Without values the refusal is dereferenced unchecked, so CheckControllerValues must fill in
    // one of the two.
    if (!input.values) {
        ShowMessage(this, *input.refusal);
        return;
    }
    // Nothing is stored until all three values have passed, so a bad Lambda cannot leave a new
    // stress target behind.
    model_.stressTarget = input.values->stressTarget;
    model_.epsilon = input.values->epsilon;
    model_.lambda = input.values->lambda;
    // An empty function is allowed and skips the report. The new values must already be in the
    // model, since the text is built from it.
    if (setStatus_)
        setStatus_(ControllerStatusText(model_));
    accept();
}

void frmController::cmdExit_Click() {
    reject();
}

}  // namespace vost
