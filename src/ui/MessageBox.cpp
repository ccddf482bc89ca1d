/*
 * Reports warnings and asks questions in modal boxes, or lets an installed function answer in
 * their place. ShowMessage, AskToSave and AskToReplace each test their own hook first and return
 * before any words are looked up or a box is built. Without a hook, ShownWords supplies title and
 * text and exec blocks the caller until the user answers. The three hooks are independent, so
 * setting one leaves the other two kinds of box real.
 */
#include "ui/MessageBox.h"

#include <QMessageBox>
#include <QPushButton>
#include <utility>

#include "model/FailureText.h"
#include "ui/WindowLanguage.h"

namespace vost {

namespace {
// A function-local static is built empty on first use, so it is ready even if another file's
// static initialiser asks for it. The reference lets SetMessageHook swap the very object that
// ShowMessage calls.
MessageHook& Hook() {
    static MessageHook hook;
    return hook;
}
}  // namespace

Message UnexpectedFailure(const std::exception& failure) {
    return Warning({FailurePhrase(failure), Phrase{MessageCode::ReviewModel, {}}});
}

void ShowMessage(QWidget* parent, const Message& message) {
    if (Hook()) {
        Hook()(parent, message);
        return;
    }
    const auto [title, text] = ShownWords(message);
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.exec();
}

MessageHook SetMessageHook(MessageHook hook) {
    // The old hook moves out to the caller, who can pass it back later to restore it.
    return std::exchange(Hook(), std::move(hook));
}

namespace {
QuestionHook& Question() {
    static QuestionHook hook;
    return hook;
}
}  // namespace

SaveChoice AskToSave(QWidget* parent, const Message& question) {
    if (Question())
        return Question()(parent, question);
    const auto [title, text] = ShownWords(question);
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(QStringLiteral("保存する"), QMessageBox::AcceptRole);
    QPushButton* discard =
        box.addButton(QStringLiteral("保存しない"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    save->setObjectName(QStringLiteral("cmdSaveChanges"));
    discard->setObjectName(QStringLiteral("cmdDiscardChanges"));
    cancel->setObjectName(QStringLiteral("cmdCancelChanges"));
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    // With custom buttons the value of exec does not name the choice, so clickedButton is compared
    // instead. Escape counts as the cancel button and ends in Cancel below.
    if (box.clickedButton() == save)
        return SaveChoice::Save;
    if (box.clickedButton() == discard)
        return SaveChoice::Discard;
    return SaveChoice::Cancel;
}

QuestionHook SetQuestionHook(QuestionHook hook) {
    return std::exchange(Question(), std::move(hook));
}

namespace {
ReplaceHook& Replace() {
    static ReplaceHook hook;
    return hook;
}
}  // namespace

bool AskToReplace(QWidget* parent, const Message& question) {
    if (Replace())
        return Replace()(parent, question);
    const auto [title, text] = ShownWords(question);
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    QPushButton* replace = box.addButton(QStringLiteral("置き換える"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    replace->setObjectName(QStringLiteral("cmdReplaceFile"));
    cancel->setObjectName(QStringLiteral("cmdKeepFile"));
    // Enter keeps the existing file, whereas in AskToSave it saves: a reflex key press must not
    // overwrite anything.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == replace;
}

ReplaceHook SetReplaceHook(ReplaceHook hook) {
    return std::exchange(Replace(), std::move(hook));
}

}  // namespace vost
