#pragma once
// The warning of the tool dialogs when a tool needs a design domain and none is set up yet.
#include "model/InputValues.h"

class QWidget;

namespace vost {

void ShowDomainWarning(QWidget* parent);

}  // namespace vost
