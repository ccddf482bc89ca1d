/*
 * Edits two optional limits, each shown as a check box with a spin box beside it; an unchecked box
 * means the rule is off. The constructor turns the given rules into control states, and rules()
 * turns the states back into a new value. The caller's rules are not written to, so the caller
 * must fetch rules() after the dialog was accepted, as frmMain::mnuStoppingRules_Click does.
 */
#include "ui/frmStoppingRules.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vost {

namespace {

// Builds the number box of one rule. With no value and a fallback of 400 it shows 400 but is
// disabled; with a value of 50 it shows 50 and is enabled.
QSpinBox* Count(QWidget* parent, const char* name, std::optional<int> value, int fallback) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The range has to come before the value: a new QSpinBox allows 0 to 99, so a 400 set first
    // would be cut to 99. The lower bound of 1 means that a count of zero cannot be entered.
    box->setRange(1, kMaxRuleSteps);
    box->setValue(value.value_or(fallback));
    box->setEnabled(value.has_value());
    return box;
}

}  // namespace

frmStoppingRules::frmStoppingRules(const StoppingRules& rules, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmStoppingRules"));
    setWindowTitle(QStringLiteral("Stopping Rules"));
    setModal(true);

    chkStepBudget_ = new QCheckBox(QStringLiteral("Stop after"), this);
    chkStepBudget_->setObjectName(QStringLiteral("chkStepBudget"));
    chkStepBudget_->setChecked(rules.stepBudget.has_value());
    txtStepBudget_ = Count(this, "txtStepBudget", rules.stepBudget, 400);
    chkStable_ = new QCheckBox(QStringLiteral("Stop when no cell has changed for"), this);
    chkStable_->setObjectName(QStringLiteral("chkStable"));
    chkStable_->setChecked(rules.stableSteps.has_value());
    txtStable_ = Count(this, "txtStable", rules.stableSteps, 20);
    // Connected after the check boxes got their first state, so these only follow later clicks;
    // Count has already set the initial enabling.
    connect(chkStepBudget_, &QCheckBox::toggled, txtStepBudget_, &QSpinBox::setEnabled);
    connect(chkStable_, &QCheckBox::toggled, txtStable_, &QSpinBox::setEnabled);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("An automatic run stops by itself:"), this), 0, 0, 1,
                    3);
    grid->addWidget(chkStepBudget_, 1, 0);
    grid->addWidget(txtStepBudget_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("more steps"), this), 1, 2);
    grid->addWidget(chkStable_, 2, 0);
    grid->addWidget(txtStable_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("steps in a row"), this), 2, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Standard buttons are made by the button box, so their object names can only be set once it
    // exists.
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // Taken last, since the size hint depends on the layout and everything in it.
    setFixedSize(sizeHint());
}

// The number in a disabled spin box is left out, so switching a rule off also drops its count from
// the result.
StoppingRules frmStoppingRules::rules() const {
    StoppingRules r;
    if (chkStepBudget_->isChecked()) {
        r.stepBudget = txtStepBudget_->value();
    }
    if (chkStable_->isChecked()) {
        r.stableSteps = txtStable_->value();
    }
    return r;
}

}  // namespace vost
