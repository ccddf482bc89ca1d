/*
 * Gives value dialogs a shared start, which clears the model's click mode, and shared ways to
 * report.
 */
#include "ui/ValueDialog.h"

#include <QLineEdit>
#include <utility>

#include "model/Feedback.h"
#include "ui/MessageBox.h"

namespace vost {

ValueDialog::ValueDialog(ModelState& model, StatusSink setStatus, QWidget* parent)
    : QDialog(parent), model_(model), setStatus_(std::move(setStatus)) {
    model_.mouseMode = mode::kNothing;
}

void ValueDialog::RefuseBox(QLineEdit* box, const Message& refusal) {
    ShowMessage(this, refusal);
    box->setFocus();
    box->selectAll();
}

void ValueDialog::ShowStatus(const QString& text) {
    // Calling an empty std::function would throw, so a missing sink is skipped.
    if (setStatus_) {
        setStatus_(text);
    }
}

}  // namespace vost
