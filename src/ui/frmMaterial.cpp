/*
 * Shows the material values of the model in text boxes and puts them back together when OK is
 * pressed. The constructor fills the boxes; cmdOK_Click turns their text into numbers and hands
 * these to SetMaterial, which may refuse them. A refusal points at the box concerned and leaves
 * the dialog unaccepted. Otherwise the new values go to the status sink and the dialog closes.
 * Cancel closes without writing to the model.
 */
#include "ui/frmMaterial.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <utility>

#include "model/InputValues.h"
#include "model/NumberText.h"
#include "ui/LayoutUnits.h"

namespace vost {

namespace {
// Used for the boxes and the status text alike, so a value reads the same in both.
QString Text(double value) {
    return QString::fromStdString(FormatDouble(value));
}
}  // namespace

// Reads the model, not the boxes, so after OK it shows the values as stored.
QString MaterialStatusText(const ModelState& model) {
    return QStringLiteral("ヤング率 = ") + Text(model.youngModulus) +
           QStringLiteral("MPa  板厚 = ") + Text(model.thickness) +
           QStringLiteral("mm  ポアソン比 = ") + Text(model.poissonRatio);
}

frmMaterial::frmMaterial(ModelState& model, StatusSink setStatus, QWidget* parent)
    : ValueDialog(model, std::move(setStatus), parent) {
    setWindowTitle(QStringLiteral("Design Property"));
    SetFixedClientSize(this, 4095, 3225);
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Specify Design Property Values"), 240, 240,
                       2535, 375);
    Label4 = MakeLabel(this, "Label4", QStringLiteral("Thickness: "), 720, 840, 1215, 255);
    // The rows are 480 apart, with boxes at 720, 1200 and 1680 and each label 120 below the top of
    // its box. The unit labels start at 3480, which is 105 past the right edge of the boxes (1920
    // + 1455).
    txtThickness = MakeTextBox(this, "txtThickness", Text(model_.thickness), 1920, 720, 1455, 375);
    Label6 = MakeLabel(this, "Label6", QStringLiteral("mm"), 3480, 840, 495, 255);
    Label5 =
        MakeLabel(this, "Label5", QStringLiteral("Modulus of Elasticity: "), 0, 1320, 1935, 255);
    txtEmod = MakeTextBox(this, "txtEmod", Text(model_.youngModulus), 1920, 1200, 1455, 375);
    Label7 = MakeLabel(this, "Label7", QStringLiteral("MPa"), 3480, 1320, 495, 255);
    Label3 = MakeLabel(this, "Label3", QStringLiteral("Poissons Ratio: "), 600, 1800, 1335, 255);
    txtPoison = MakeTextBox(this, "txtPoison", Text(model_.poissonRatio), 1920, 1680, 1455, 375);
    cmdOK = MakeButton(this, "cmdOK", QStringLiteral("OK"), 899, 2520, 1095, 495);
    cmdExit = MakeButton(this, "cmdExit", QStringLiteral("Cancel"), 2099, 2520, 1095, 495);
    cmdOK->setDefault(true);

    connect(cmdOK, &QPushButton::clicked, this, &frmMaterial::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmMaterial::cmdExit_Click);
    FitCaptions(this);
}

void frmMaterial::cmdOK_Click() {
    // All three texts are converted before the model is touched.
    const double modulus = NumericValue(txtEmod->text().toStdString());
    const double thickness = NumericValue(txtThickness->text().toStdString());
    const double poisson = NumericValue(txtPoison->text().toStdString());
    // Only a value beyond the double range is refused: it could be neither analysed nor saved
    // and read back. Every finite value is kept as typed.
    if (const auto refusal = SetMaterial(model_, modulus, thickness, poisson)) {
        // The order follows the arguments of SetMaterial, not the screen: index 1 is the
        // thickness, although its box is the top one. Changing one order without the other would
        // mark the wrong box.
        QLineEdit* const boxes[] = {txtEmod, txtThickness, txtPoison};
        RefuseBox(boxes[refusal->index], refusal->message);
        return;
    }
    ShowStatus(MaterialStatusText(model_));
    accept();
}

void frmMaterial::cmdExit_Click() {
    reject();
}

}  // namespace vost
