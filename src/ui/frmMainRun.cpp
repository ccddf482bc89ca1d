// The main window's part in watching and steering a run: the Run menu with the stopping rules
// and the convergence chart, what each completed step tells the run watch and the chart, and
// the reuse of an unchanged analysis that every change to the model drops.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include "ui/frmConvergence.h"
#include "ui/frmMain.h"
#include "ui/frmStoppingRules.h"

namespace vost {

void frmMain::BuildRunMenu() {
    mnuRun_ = menuBar()->addMenu(QStringLiteral("Run"));
    mnuRun_->setObjectName(QStringLiteral("mnuRun"));
    mnuRun_->menuAction()->setObjectName(QStringLiteral("mnuRunAction"));
    mnuStoppingRules_ = mnuRun_->addAction(QStringLiteral("Stopping Rules..."));
    mnuStoppingRules_->setObjectName(QStringLiteral("mnuStoppingRules"));
    mnuConvergenceChart_ = mnuRun_->addAction(QStringLiteral("Convergence Chart"));
    mnuConvergenceChart_->setObjectName(QStringLiteral("mnuConvergenceChart"));
    connect(mnuStoppingRules_, &QAction::triggered, this, &frmMain::mnuStoppingRules_Click);
    connect(mnuConvergenceChart_, &QAction::triggered, this, &frmMain::mnuConvergenceChart_Click);
}

void frmMain::mnuStoppingRules_Click() {
    frmStoppingRules dialog(run_->driver().rules(), this);
    if (dialog.exec() == QDialog::Accepted) {
        SetStoppingRules(dialog.rules());
    }
}

void frmMain::SetStoppingRules(const StoppingRules& rules) {
    // Rules set during a run count from now on.
    run_->driver().SetRules(rules);
}

void frmMain::mnuConvergenceChart_Click() {
    if (frmConvergence_ != nullptr && frmConvergence_->isVisible()) {
        frmConvergence_->raise();
        frmConvergence_->activateWindow();
        return;
    }
    frmConvergence_ = new frmConvergence(convergence_, this);
    // To the right of the main window, where it covers neither the map nor the run control
    // below it; where the screen has no room there, wherever the run control would go.
    const QRect main = frameGeometry();
    const QScreen* screen = this->screen();
    if (screen != nullptr &&
        main.right() + 1 + frmConvergence_->width() <= screen->availableGeometry().right()) {
        frmConvergence_->move(main.right() + 1, main.top());
    } else {
        PlaceBesideMainWindow(frmConvergence_);
    }
    frmConvergence_->show();
}

void frmMain::ForgetKeptAnalysis() {
    reuse_.Forget();
    run_->driver().ModelChanged();
}

}  // namespace vost
