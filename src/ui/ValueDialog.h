#pragma once
// The common part of the dialogs that edit model values typed into boxes and show the result
// in the main window's status line: opening ends any click mode in force, a refused value
// keeps the dialog open on its box, a confirmed one is shown through the status sink.
#include <QDialog>
#include <QString>
#include <functional>

#include "model/Feedback.h"
#include "model/ModelState.h"

class QLineEdit;

namespace vost {

class ValueDialog : public QDialog {
    Q_OBJECT
  public:
    using StatusSink = std::function<void(const QString&)>;

  protected:
    ValueDialog(ModelState& model, StatusSink setStatus, QWidget* parent);

    // Shows the refusal and puts the cursor on the box, its contents selected, for the
    // correction.
    void RefuseBox(QLineEdit* box, const Message& refusal);
    // Shows the text in the status line, when there is one.
    void ShowStatus(const QString& text);

    ModelState& model_;

  private:
    StatusSink setStatus_;
};

}  // namespace vost
