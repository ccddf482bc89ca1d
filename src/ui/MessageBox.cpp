#include "ui/MessageBox.h"

#include <QMessageBox>
#include <utility>

namespace vost {

namespace {
MessageHook& Hook() {
    static MessageHook hook;
    return hook;
}
}  // namespace

void ShowMessage(QWidget* parent, const Message& message) {
    if (Hook()) {
        Hook()(parent, message);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(message.title),
                    QString::fromStdString(message.text), QMessageBox::Ok, parent);
    box.exec();
}

void ShowMessage(QWidget* parent, const QString& title, const QString& text) {
    ShowMessage(parent, Message{title.toStdString(), text.toStdString()});
}

MessageHook SetMessageHook(MessageHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

}  // namespace vost
