#pragma once

#include "merge/MergeResult.h"
#include "merge/view/ConflictAsker.h"
#include "merge/view/ConflictTexts.h"

#include <QList>
#include <QQueue>
#include <QString>

// Records every conflict question the program asks and answers from a queue; an empty queue
// answers "Отмена".
class RecordingConflictAsker : public ConflictAsker {
public:
    struct Question {
        ConflictTexts texts;
        MergeResult result;
        QString besideName; // the objectName of the window it would stand beside
    };

    std::optional<std::vector<int>> chooseConflicts(QWidget* beside, const ConflictTexts& texts,
        const MergeResult& result) override;

    QList<Question> questions;
    QQueue<std::optional<std::vector<int>>> answers;
};
