#pragma once

#include "merge/view/ConflictTexts.h"

#include <QDialog>

#include <vector>

class ConflictGrid;
class ConflictTableModel;
class QLabel;
class QPushButton;
struct MergeResult;

// "Объединение: <таблица>": the places both copies changed, side by side, each decided by the
// user. Nothing is chosen for them, so a key pressed blindly takes no one's credit away:
// "Объединить и выгрузить" waits until every row has its choice.
class ConflictWindow : public QDialog {
    Q_OBJECT
public:
    ConflictWindow(const ConflictTexts& texts, const MergeResult& result, QWidget* parent = nullptr);

    // The choice taken in each row, for applyChoices; complete once the window is accepted.
    std::vector<int> picks() const;
    // Refused while a row has no choice, whatever asks for it.
    void accept() override;

    QLabel* summaryLabel; // what was merged without asking
    ConflictGrid* conflictGrid;
    QLabel* keysLabel;
    QLabel* undecidedLabel; // "Осталось решить: N"
    QPushButton* mergeButton;
    QPushButton* cancelButton;

private:
    void showUndecided(int undecided);

    ConflictTableModel* m_model;
};
