/*
 * A small modeless panel that keeps no run state of its own: each button forwards to one of the
 * callbacks given at construction. Cancel reuses the stop callback and then closes the panel.
 */
#include "ui/frmOptimization.h"

#include <QPushButton>
#include <utility>

#include "ui/LayoutUnits.h"

namespace vost {

// The callbacks from frmMain capture the main window, which is also the parent here, so the panel
// is destroyed with the window they refer to.
frmOptimization::frmOptimization(Actions actions, QWidget* parent)
    : QDialog(parent), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("frmOptimization"));
    setWindowTitle(QStringLiteral("Optimization"));
    SetFixedClientSize(this, 6135, 750);
    setModal(false);
    // Created when shown and gone when closed; the main window holds a guarded pointer.
    setAttribute(Qt::WA_DeleteOnClose);

    cmdManual_ = MakeButton(this, "cmdManual", QStringLiteral("Bit by Bit"), 120, 120, 975, 495);
    cmdAutoStart_ =
        MakeButton(this, "cmdAutoStart", QStringLiteral("Automatic_Start"), 1200, 120, 1815, 495);
    cmdAutoStop_ =
        MakeButton(this, "cmdAutoStop", QStringLiteral("Automatic_Stop"), 3120, 120, 1815, 495);
    cmdCancel_ = MakeButton(this, "cmdCancel", QStringLiteral("Cancel"), 5040, 120, 975, 495);

    connect(cmdManual_, &QPushButton::clicked, this, &frmOptimization::cmdManual_Click);
    connect(cmdAutoStart_, &QPushButton::clicked, this, &frmOptimization::cmdAutoStart_Click);
    connect(cmdAutoStop_, &QPushButton::clicked, this, &frmOptimization::cmdAutoStop_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmOptimization::cmdCancel_Click);
}

void frmOptimization::cmdManual_Click() {
    // Calling an empty std::function throws, so an action left unset makes its button do nothing.
    if (actions_.step)
        actions_.step();
}

void frmOptimization::cmdAutoStart_Click() {
    if (actions_.startAuto)
        actions_.startAuto();
}

void frmOptimization::cmdAutoStop_Click() {
    if (actions_.stopAuto)
        actions_.stopAuto();
}

// Closing by the frame leaves the run going; only Cancel stops it.
void frmOptimization::cmdCancel_Click() {
    // The run is stopped first, since reject() ends the dialog and leads to its deletion. The stop
    // callback is called even when no automatic run is going. Escape calls reject() directly and
    // so skips this step.
    cmdAutoStop_Click();
    reject();
}

}  // namespace vost
