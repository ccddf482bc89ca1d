/*
 * Moves the window between two stored states through a callback; done_ starts true, so the redo
 * inside QUndoStack::push applies nothing.
 */
#include "ui/ModelChange.h"

#include <utility>

namespace vost {

ModelChange::ModelChange(const QString& text, WindowState before, WindowState after, Apply apply)
    : QUndoCommand(text),
      before_(std::move(before)),
      after_(std::move(after)),
      apply_(std::move(apply)) {}

void ModelChange::undo() {
    apply_(before_);
    done_ = false;
}

void ModelChange::redo() {
    if (!done_)
        apply_(after_);
    done_ = true;
}

}  // namespace vost
