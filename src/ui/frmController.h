#pragma once
// The optimisation parameters: target stress, threshold Epsilon and forget coefficient
// Lambda. Values that would break the rule or do not fit their field are refused with a
// message and the dialog stays open with the model unchanged.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "model/Feedback.h"
#include "model/ModelState.h"
#include "optimize/OptimizationParameters.h"

class QLineEdit;

namespace vost {

// CheckControllerValues of the numeric values of the three texts.
ControllerInput ReadControllerInput(const std::string& stress, const std::string& epsilon,
                                    const std::string& lambda);

// "Stress Target = ...MPa   Epsilon = ...   Lambda = ..." of the stored values.
std::string ControllerStatusText(const ModelState& model);

class frmController : public QDialog {
    Q_OBJECT
  public:
    // setStatus puts a text in the main window's status label.
    frmController(ModelState& model, std::function<void(const std::string&)> setStatus,
                  QWidget* parent = nullptr);

    void cmdOK_Click();
    void cmdExit_Click();

  private:
    void Form_Load();

    ModelState& model_;
    std::function<void(const std::string&)> setStatus_;
    QLineEdit* txtDpStress_ = nullptr;
    QLineEdit* txtDpEpsilon_ = nullptr;
    QLineEdit* txtDpLambda_ = nullptr;
};

}  // namespace vost
