/*
 * Stores each question before taking an answer from the queue; without a parent widget the
 * recorded window name is empty.
 */
#include "support/view/RecordingConflictAsker.h"

#include <QWidget>

std::optional<std::vector<int>> RecordingConflictAsker::chooseConflicts(QWidget* beside, const ConflictTexts& texts,
    const MergeResult& result)
{
    questions.append({texts, result, beside ? beside->window()->objectName() : QString()});
    return answers.isEmpty() ? std::nullopt : answers.dequeue();
}
