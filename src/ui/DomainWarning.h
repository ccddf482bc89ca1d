#pragma once
// The warning of the tool dialogs when a tool needs a design domain and none is set up yet.
class QWidget;

namespace vost {

inline constexpr const char* kDomainFirst = "\n設計領域をはじめに入力してください。";

void ShowDomainWarning(QWidget* parent);

}  // namespace vost
