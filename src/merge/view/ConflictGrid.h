#pragma once

#include <QTableView>

class ConflictTableModel;

// The conflicts, one row each, decided from the keyboard: a digit takes that choice and moves
// to the next row, F2 or Space opens the row's list of choices, Delete takes the choice back.
// Enter and Escape are left to the window. The texts wrap to the grid's width, each row as tall
// as its texts up to MostLinesShown lines.
class ConflictGrid : public QTableView {
    Q_OBJECT
public:
    static constexpr int MostLinesShown = 8; // a longer text is read whole in its hint

    ConflictGrid(ConflictTableModel* model, QWidget* parent = nullptr);

    void openChoices(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pickForCurrentRow(int choice);
    void fitRowsSoon(); // once for many columns resized together

    ConflictTableModel* m_model;
    bool m_fitPending = false;
};
