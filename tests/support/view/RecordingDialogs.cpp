/*
 * Stands in for real dialogs: each call appends one Box to the shared list, then returns at once
 * with the next queued answer or a fixed fallback, so nothing waits for a user. Answers leave
 * their queue in call order, and the open and save dialogs draw on the same queue, so a test has
 * to queue file names in the order the program will ask for them.
 */
#include "support/view/RecordingDialogs.h"

#include <QWidget>

namespace {
QString nameOf(QWidget* owner)
{
    // Takes the owner's own objectName, not its window's; no owner gives an empty name.
    return owner ? owner->objectName() : QString();
}
}

void RecordingDialogs::message(QWidget* owner, const QString& caption, const QString& text, BoxIcon icon)
{
    boxes.append({Kind::Message, caption, text, icon, {}, false, nameOf(owner), {}});
    // The box is recorded before the callback runs, so a handler already finds it through last()
    // and messageTexts().
    if (onMessage)
        onMessage(boxes.back());
}

bool RecordingDialogs::question(QWidget* owner, const QString& caption, const QString& text)
{
    boxes.append({Kind::Question, caption, text, BoxIcon::Question, {}, false, nameOf(owner), {}});
    return questionAnswers.isEmpty() ? false : questionAnswers.dequeue();
}

int RecordingDialogs::choose(QWidget* owner, const QString& caption, const QString& text, const QStringList& buttons,
    int defaultIndex)
{
    boxes.append({Kind::Choice, caption, text, BoxIcon::Question, {}, false, nameOf(owner), buttons});
    // The queued index is returned as it is, without checking it against the buttons.
    return choiceAnswers.isEmpty() ? defaultIndex : choiceAnswers.dequeue();
}

SaveAnswer RecordingDialogs::askToSave(QWidget* owner, const QString& caption, const QString& text)
{
    boxes.append({Kind::SaveQuestion, caption, text, BoxIcon::Question, {}, false, nameOf(owner), {}});
    return saveAnswers.isEmpty() ? SaveAnswer::Cancel : saveAnswers.dequeue();
}

std::optional<QString> RecordingDialogs::inputText(QWidget* owner, const QString& caption, const QString& prompt,
    const QString& initial, bool masked)
{
    boxes.append({Kind::Input, caption, prompt, BoxIcon::None, initial, masked, nameOf(owner), {}});
    // A queued nullopt also cancels, so a test can cancel one input box and still answer the next.
    return inputAnswers.isEmpty() ? std::nullopt : inputAnswers.dequeue();
}

QString RecordingDialogs::openFileName(QWidget* owner, const QString& dialogName)
{
    boxes.append({Kind::OpenFile, {}, dialogName, BoxIcon::None, {}, false, nameOf(owner), {}});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString RecordingDialogs::saveFileName(QWidget* owner, const QString& dialogName)
{
    boxes.append({Kind::SaveFile, {}, dialogName, BoxIcon::None, {}, false, nameOf(owner), {}});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QStringList RecordingDialogs::messageTexts() const
{
    QStringList texts;
    for (const Box& box : boxes)
        if (box.kind == Kind::Message)
            texts.append(box.text);
    return texts;
}

QList<RecordingDialogs::Box> RecordingDialogs::boxesOf(Kind kind) const
{
    QList<Box> found;
    for (const Box& box : boxes)
        if (box.kind == kind)
            found.append(box);
    return found;
}
