#pragma once
// The application-wide busy pointer for the life of a scope: on at construction, back to the
// default pointer at destruction, so that no path out of a long command leaves it on.
#include <QApplication>
#include <QCursor>

namespace vost {

class BusyPointer {
  public:
    BusyPointer() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyPointer() { Release(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

    // Back to the default pointer now, e.g. before a message box.
    void Release() {
        if (on_) {
            QApplication::restoreOverrideCursor();
            on_ = false;
        }
    }

  private:
    bool on_ = true;
};

}  // namespace vost
