/*
 * Puts the outcome of a counting on screen before the counting is done. The constructor builds
 * empty tables and labels once; showPreview then replaces their whole contents from a
 * CountingPreview and shows the window. It reads the preview only during that call and keeps
 * nothing of it but text in the controls, so a later change elsewhere does not reach the window
 * until showPreview runs again.
 */
#include "tax/view/CountingPreviewWindow.h"

#include "core/TextConversions.h"
#include "tax/CountingPreview.h"
#include "ui/Controls.h"
#include "ui/Keyboard.h"
#include "ui/StringGrid.h"
#include "ui/WindowPlacement.h"

#include <QLabel>
#include <QVBoxLayout>

CountingPreviewWindow::CountingPreviewWindow(QWidget* parent) : QWidget(parent, OwnedWindowFlags)
{
    setObjectName(QStringLiteral("TForm6"));
    setWindowTitle(QStringLiteral("Предпросмотр подсчёта КП"));

    // The column count, the headings, the widths and the cells pushed in showPreview have to agree
    // in number and order.
    membersGrid = new StringGrid(QStringLiteral("StringGrid1"), 6, this);
    membersGrid->setHeadings({QStringLiteral("Ник соклановца"), QStringLiteral("Строка"), QStringLiteral("Было КП"),
        QStringLiteral("Добавится КП"), QStringLiteral("Станет КП"), QStringLiteral("Новый")});
    membersGrid->setColumnWidths({160, 60, 100, 100, 100, 60});
    unmatchedGrid = new StringGrid(QStringLiteral("StringGrid2"), 3, this);
    unmatchedGrid->setHeadings({QStringLiteral("Ник соклановца"), QStringLiteral("Ресурс"), QStringLiteral("Количество")});
    unmatchedGrid->setColumnWidths({160, 220, 100});
    membersLabel = makeLabel(this, QStringLiteral("Label1"),
        QStringLiteral("Так подсчёт изменит таблицу КП (пока ничего не изменено, ничего не сохранено)"), membersGrid);
    unmatchedLabel = makeLabel(this, QStringLiteral("Label2"),
        QStringLiteral("Ресурсы, которых нет в каталоге: подсчёт их не учтёт"), unmatchedGrid);
    summaryLabel = makeLabel(this, QStringLiteral("Label3"), QString());
    summaryLabel->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(membersLabel);
    // Spare height is shared three to one, so 80 extra pixels give about 60 to the members and 20
    // to the unmatched resources.
    layout->addWidget(membersGrid, 3);
    layout->addWidget(unmatchedLabel);
    layout->addWidget(unmatchedGrid, 1);
    layout->addWidget(summaryLabel);
    resize(640, 520);
    closeOnEscape(this);
    setTabOrderChain({membersGrid, unmatchedGrid});
}

void CountingPreviewWindow::showPreview(const CountingPreview& preview, bool alreadyCounted)
{
    std::vector<QStringList> rows;
    rows.reserve(preview.rows.size());
    // The texts before and after arrive ready for display; only the added points are a number and
    // are converted here. The last cell stays empty for a member who already has a row.
    for (const PreviewRow& row : preview.rows)
        rows.push_back({row.nick, QString::number(row.row), row.before, realToText(row.added), row.after,
            row.isNew ? QStringLiteral("новый") : QString()});
    membersGrid->setEntries(rows);

    std::vector<QStringList> unmatched;
    unmatched.reserve(preview.unmatched.size());
    for (const UnmatchedResource& row : preview.unmatched)
        unmatched.push_back({row.nick, row.resource, row.quantity});
    unmatchedGrid->setEntries(unmatched);

    QString summary = QStringLiteral("Всего добавится КП: %1. Новых соклановцев в таблице КП: %2. Ресурсов не из "
                                     "каталога: %3.")
                          .arg(realToText(preview.totalAdded))
                          .arg(preview.newMembers)
                          .arg(preview.unmatched.size());
    // The marker does not stop a counting, it only means that another one adds the same points on
    // top, hence a warning and not a refusal.
    if (alreadyCounted)
        summary += QStringLiteral(" КП за этот сбор уже были подсчитаны: новый подсчёт добавит их ещё раз.");
    summaryLabel->setText(summary);
    showOwnedWindow(this);
}
