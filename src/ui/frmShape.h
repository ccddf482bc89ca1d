#pragma once
// The Shape dialog: chooses the canvas tool for the design domain and its cells.
#include <QDialog>

#include "model/ModelState.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace vost {

class frmShape : public QDialog {
    Q_OBJECT
  public:
    explicit frmShape(ModelState& model, QWidget* parent = nullptr);

    void cmdOK_Click();
    void cmdCancel_Click();

  private:
    ModelState& model_;
    QLabel* Label1;
    QRadioButton* optDesignDomain;
    QRadioButton* optDeleteDesignDomain;
    QRadioButton* optAddElements;
    QRadioButton* optAddNonDesignElements;
    QRadioButton* optRemoveElements;
    QRadioButton* optDoNot;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

}  // namespace vost
