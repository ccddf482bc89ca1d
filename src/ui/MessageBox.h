#pragma once
// Every message to the user goes through ShowMessage: a message box with the exclamation
// icon, the message's title and text and an OK button. A test sets a hook that receives the
// messages instead, so that no box ever blocks it.
#include <QString>
#include <exception>
#include <functional>

#include "model/Feedback.h"

class QWidget;

namespace vost {

using MessageHook = std::function<void(QWidget* parent, const Message& message)>;

// A failure that escaped a core routine: reported like the core's own refusals, with the
// advice to review the model, so that the program keeps running.
Message UnexpectedFailure(const std::exception& failure);

// Shows the message modal over parent (or hands it to the hook, when one is set).
void ShowMessage(QWidget* parent, const Message& message);

// Replaces the hook; an empty hook shows real message boxes again. Returns the old hook.
MessageHook SetMessageHook(MessageHook hook);

// The question before a changed model is set aside: save it first, throw the changes away,
// or leave everything as it is. Exclamation icon, the message's title and text, three
// buttons with Japanese captions; Escape cancels. A hook answers instead of the user.
enum class SaveChoice { Save, Discard, Cancel };
using QuestionHook = std::function<SaveChoice(QWidget* parent, const Message& question)>;
SaveChoice AskToSave(QWidget* parent, const Message& question);
QuestionHook SetQuestionHook(QuestionHook hook);

// The question before a save replaces a file that exists: exclamation icon, the message's
// title and text, "置き換える" and "キャンセル" (also Escape). True to replace. A hook answers
// instead of the user.
using ReplaceHook = std::function<bool(QWidget* parent, const Message& question)>;
bool AskToReplace(QWidget* parent, const Message& question);
ReplaceHook SetReplaceHook(ReplaceHook hook);

}  // namespace vost
