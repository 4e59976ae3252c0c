/*
 * Lays out the conflict grid between a summary and a line of keys, and lets the dialog be accepted
 * only when no row is left undecided. The model is the one holder of the picks: the grid changes
 * them, the model signals the new count, and showUndecided passes it to the label and the merge
 * button. The caller runs the dialog and reads picks() after it is accepted.
 */
#include "merge/view/ConflictWindow.h"

#include "merge/MergeResult.h"
#include "merge/view/ConflictGrid.h"
#include "merge/view/ConflictTableModel.h"
#include "ui/Controls.h"
#include "ui/Keyboard.h"
#include "ui/WindowPlacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString summaryText(const MergeResult& result)
{
    return QStringLiteral("Копия на сервере изменилась после вашей последней загрузки. Ниже — места, которые "
                          "изменены в обеих копиях: выберите в каждом, что оставить.\n"
                          "Объединено без вопросов: с сервера — %1, ваших — %2.")
        .arg(result.fromServer)
        .arg(result.own);
}

QString keysText(int mostChoices)
{
    return QStringLiteral("Клавиши: ↑ ↓ — строка, 1–%1 — выбор, F2 или пробел — список выбора, Delete — снять "
                          "выбор, Enter — объединить, Esc — отмена.")
        .arg(mostChoices);
}

} // namespace

// The model is made before the body runs because the grid is built on it, and the window owns it
// as its parent.
ConflictWindow::ConflictWindow(const ConflictTexts& texts, const MergeResult& result, QWidget* parent)
    : QDialog(parent, OwnedWindowFlags), m_model(new ConflictTableModel(texts, result, this))
{
    setObjectName(QStringLiteral("ConflictWindow"));
    setWindowTitle(QStringLiteral("Объединение: ") + texts.table);

    // The hint names the widest range of digits: rows of 2, 3 and 2 choices give "1–3". In a row
    // of 2 the key 3 does nothing, since the model refuses it.
    int mostChoices = 1;
    for (const MergeConflict& conflict : result.conflicts)
        mostChoices = std::max(mostChoices, int(conflict.choices.size()));

    conflictGrid = new ConflictGrid(m_model, this);
    summaryLabel = makeLabel(this, QStringLiteral("ConflictSummary"), summaryText(result), conflictGrid);
    summaryLabel->setWordWrap(true);
    keysLabel = makeLabel(this, QStringLiteral("ConflictKeys"), keysText(mostChoices));
    keysLabel->setWordWrap(true);
    undecidedLabel = makeLabel(this, QStringLiteral("ConflictsUndecided"), QString());
    mergeButton = makeButton(this, QStringLiteral("MergeButton"), QStringLiteral("Объединить и выгрузить"));
    // Enter pressed in the grid reaches the dialog and presses the default button, which has no
    // effect while the button is disabled.
    mergeButton->setDefault(true);
    cancelButton = makeButton(this, QStringLiteral("CancelButton"), QStringLiteral("Отмена"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(undecidedLabel);
    buttons->addStretch(1);
    buttons->addWidget(mergeButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summaryLabel);
    layout->addWidget(conflictGrid, 1);
    layout->addWidget(keysLabel);
    layout->addLayout(buttons);
    setTabOrderChain({conflictGrid, mergeButton, cancelButton});
    setMinimumWidth(640); // narrower, the copies' texts wrap into too many lines to compare
    resize(900, 480);
    // The digit keys work as soon as the window opens, without a click into the grid first.
    conflictGrid->setFocus();

    connect(m_model, &ConflictTableModel::undecidedChanged, this, &ConflictWindow::showUndecided);
    // accept is virtual, so the click runs ConflictWindow::accept with its check although
    // QDialog's is named here.
    connect(mergeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The model signals only changes, so the starting count is shown by hand; otherwise the label
    // would stay empty and the button enabled until the first pick.
    showUndecided(m_model->undecided());
}

std::vector<int> ConflictWindow::picks() const
{
    // The picks are copied out, so they outlive the window and its model.
    return m_model->picks();
}

void ConflictWindow::accept()
{
    // With a row undecided the call does nothing and the dialog stays open.
    if (m_model->undecided() == 0)
        QDialog::accept();
}

void ConflictWindow::showUndecided(int undecided)
{
    undecidedLabel->setText(QStringLiteral("Осталось решить: %1").arg(undecided));
    mergeButton->setEnabled(undecided == 0);
}
