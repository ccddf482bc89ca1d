#pragma once
// The Width and Mesh Density dialog: the width of the model area shown and the grid spacing.
#include <functional>

#include "model/ModelState.h"
#include "ui/ValueDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vost {

class frmWidth : public ValueDialog {
    Q_OBJECT
  public:
    using ViewRefresh = std::function<void()>;

    // Opening ends any click mode in force. On OK the new width and spacing are stored,
    // setStatus shows them, and refreshView rebuilds the view from them and redraws.
    frmWidth(ModelState& model, StatusSink setStatus, ViewRefresh refreshView,
             QWidget* parent = nullptr);

    void cmdOK_Click();
    void cmdCancel_Click();

  private:
    ViewRefresh refreshView_;
    QLabel* Label1;
    QLineEdit* txtWidth;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* txtUnitGrid;
    QLabel* Label4;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

// "Width = " areaWidth "mm  Element Size = " elementSize "mm"
QString WidthStatusText(const ModelState& model);

}  // namespace vost
