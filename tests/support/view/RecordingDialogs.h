#pragma once

#include "ui/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>

#include <functional>
#include <optional>

// Records every box the program shows and answers from queues; an empty queue answers
// "cancel" for input and file dialogs and save questions, and "No" for questions.
class RecordingDialogs : public Dialogs {
public:
    enum class Kind { Message, Question, Choice, SaveQuestion, Input, OpenFile, SaveFile };

    struct Box {
        Kind kind;
        QString caption;
        QString text; // message text, or the prompt of an input box, or the dialog's name
        BoxIcon icon = BoxIcon::None;
        QString initial; // pre-filled answer of an input box
        bool masked = false;
        QString ownerName;
        QStringList buttons; // a choice's own buttons
    };

    void message(QWidget* owner, const QString& caption, const QString& text, BoxIcon icon) override;
    bool question(QWidget* owner, const QString& caption, const QString& text) override;
    // Answers from `choiceAnswers`, else the default button.
    int choose(QWidget* owner, const QString& caption, const QString& text, const QStringList& buttons,
        int defaultIndex) override;
    SaveAnswer askToSave(QWidget* owner, const QString& caption, const QString& text) override;
    std::optional<QString> inputText(QWidget* owner, const QString& caption, const QString& prompt, const QString& initial,
        bool masked) override;
    QString openFileName(QWidget* owner, const QString& dialogName) override;
    QString saveFileName(QWidget* owner, const QString& dialogName) override;

    QList<Box> boxes;
    QQueue<std::optional<QString>> inputAnswers;
    QQueue<bool> questionAnswers;
    QQueue<int> choiceAnswers;
    QQueue<SaveAnswer> saveAnswers;
    QQueue<QString> fileAnswers;
    // Runs as each message box opens, to see the program as the user sees it behind the box.
    std::function<void(const Box&)> onMessage;

    // The texts of the message boxes shown so far, and forgetting them.
    QStringList messageTexts() const;
    QList<Box> boxesOf(Kind kind) const;
    void clear() { boxes.clear(); }
    const Box& last() const { return boxes.back(); }
};
