#pragma once
// Run control of the optimisation: single steps and the automatic run on the main window's
// timer. Modeless, so the main window stays usable during a run; the dialog only asks the
// window to act, the window owns the timer and the step.
#include <QDialog>
#include <functional>

class QPushButton;

namespace vost {

class frmOptimization : public QDialog {
    Q_OBJECT
  public:
    struct Actions {
        std::function<void()> step;       // one whole optimisation step ("Bit by Bit")
        std::function<void()> startAuto;  // autoRun -1, timer at 1 ms
        std::function<void()> stopAuto;   // autoRun 0, timer stopped, default pointer
    };

    explicit frmOptimization(Actions actions, QWidget* parent = nullptr);

    void cmdManual_Click();
    void cmdAutoStart_Click();
    void cmdAutoStop_Click();
    void cmdCancel_Click();

  private:
    Actions actions_;
    QPushButton* cmdManual_ = nullptr;
    QPushButton* cmdAutoStart_ = nullptr;
    QPushButton* cmdAutoStop_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

}  // namespace vost
