/*
 * Lets the user pick a contour map, stores the pick in the model's imageMode and has the map drawn
 * at once. The buttons start from the stored mode, 1 for stress and 2 for potential, and
 * cmdOK_Click writes the same numbers back. Cancel changes nothing.
 */
#include "ui/frmImageIndicator.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "ui/LayoutUnits.h"

namespace vost {

frmImageIndicator::frmImageIndicator(ModelState& model, std::function<void()> drawMap,
                                     QWidget* parent)
    : QDialog(parent), model_(model), drawMap_(std::move(drawMap)) {
    setObjectName(QStringLiteral("frmImageIndicator"));
    setWindowTitle(QStringLiteral("Graphics"));
    SetFixedClientSize(this, 3345, 2760);
    setModal(true);

    Place(new QLabel(QStringLiteral("Choose what you want to show."), this), "Label1", 240, 240,
          2895, 375);
    optStressValue_ = Place(new QRadioButton(QStringLiteral("von Mises Stress"), this),
                            "optStressValue", 240, 840, 2295, 255);
    optNeuronValue_ = Place(new QRadioButton(QStringLiteral("Potential"), this), "optNeuronValue",
                            240, 1200, 3015, 255);
    auto* ok = Place(new QPushButton(QStringLiteral("OK"), this), "cmdOK", 540, 2040, 1095, 495);
    auto* exit =
        Place(new QPushButton(QStringLiteral("Cancel"), this), "cmdExit", 1800, 2040, 1095, 495);
    ok->setDefault(true);

    // Another mode leaves both buttons unchecked, which cmdOK_Click takes as no choice: it then
    // closes without touching imageMode.
    if (model_.imageMode == 2) {
        optNeuronValue_->setChecked(true);
    } else if (model_.imageMode == 1) {
        optStressValue_->setChecked(true);
    }

    connect(ok, &QPushButton::clicked, this, &frmImageIndicator::cmdOK_Click);
    connect(exit, &QPushButton::clicked, this, &frmImageIndicator::cmdExit_Click);
    FitCaptions(this);
}

void frmImageIndicator::cmdOK_Click() {
    if (optStressValue_->isChecked()) {
        model_.imageMode = 1;
    } else if (optNeuronValue_->isChecked()) {
        model_.imageMode = 2;
    } else {
        // Neither map chosen: nothing to draw.
        accept();
        return;
    }
    // imageMode has to be set before this call, as the map to draw is taken from it. With an empty
    // function the mode is kept but nothing is drawn.
    if (drawMap_)
        drawMap_();
    accept();
}

void frmImageIndicator::cmdExit_Click() {
    reject();
}

}  // namespace vost
