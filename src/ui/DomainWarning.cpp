/*
 * Wraps kDomainFirst as a warning and shows it with the caller's widget as parent.
 */
#include "ui/DomainWarning.h"

#include "ui/MessageBox.h"

namespace vost {

void ShowDomainWarning(QWidget* parent) {
    ShowMessage(parent, Warning(kDomainFirst));
}

}  // namespace vost
