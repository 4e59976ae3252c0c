#include "tax/view/CountingPreviewWindow.h"

#include "core/TextConversions.h"
#include "tax/CountingPreview.h"
#include "ui/Controls.h"
#include "ui/Keyboard.h"
#include "ui/StringGrid.h"
#include "ui/WindowPlacement.h"

#include <QLabel>
#include <QVBoxLayout>

CountingPreviewWindow::CountingPreviewWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TForm6"));
    setWindowTitle(QStringLiteral("Предпросмотр подсчёта КП"));

    StringGrid1 = new StringGrid(QStringLiteral("StringGrid1"), 6, this);
    StringGrid1->setHeadings({QStringLiteral("Ник соклановца"), QStringLiteral("Строка"), QStringLiteral("Было КП"),
        QStringLiteral("Добавится КП"), QStringLiteral("Станет КП"), QStringLiteral("Новый")});
    StringGrid1->setColumnWidths({160, 60, 100, 100, 100, 60});
    StringGrid2 = new StringGrid(QStringLiteral("StringGrid2"), 3, this);
    StringGrid2->setHeadings({QStringLiteral("Ник соклановца"), QStringLiteral("Ресурс"), QStringLiteral("Количество")});
    StringGrid2->setColumnWidths({160, 220, 100});
    Label1 = makeLabel(this, QStringLiteral("Label1"),
        QStringLiteral("Так подсчёт изменит таблицу КП (пока ничего не изменено, ничего не сохранено)"), StringGrid1);
    Label2 = makeLabel(this, QStringLiteral("Label2"),
        QStringLiteral("Ресурсы, которых нет в каталоге: подсчёт их не учтёт"), StringGrid2);
    Label3 = makeLabel(this, QStringLiteral("Label3"), QString());
    Label3->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(StringGrid1, 3);
    layout->addWidget(Label2);
    layout->addWidget(StringGrid2, 1);
    layout->addWidget(Label3);
    resize(640, 520);
    closeOnEscape(this);
    setTabOrderChain({StringGrid1, StringGrid2});
}

void CountingPreviewWindow::showPreview(const CountingPreview& preview, bool alreadyCounted)
{
    std::vector<QStringList> rows;
    rows.reserve(preview.rows.size());
    for (const PreviewRow& row : preview.rows)
        rows.push_back({row.nick, QString::number(row.row), row.before, realToText(row.added), row.after,
            row.isNew ? QStringLiteral("новый") : QString()});
    StringGrid1->setEntries(rows);

    std::vector<QStringList> unmatched;
    unmatched.reserve(preview.unmatched.size());
    for (const UnmatchedResource& row : preview.unmatched)
        unmatched.push_back({row.nick, row.resource, row.quantity});
    StringGrid2->setEntries(unmatched);

    QString summary = QStringLiteral("Всего добавится КП: %1. Новых соклановцев в таблице КП: %2. Ресурсов не из "
                                     "каталога: %3.")
                          .arg(realToText(preview.totalAdded))
                          .arg(preview.newMembers)
                          .arg(preview.unmatched.size());
    if (alreadyCounted)
        summary += QStringLiteral(" КП за этот сбор уже были подсчитаны: новый подсчёт добавит их ещё раз.");
    Label3->setText(summary);
    showOwnedWindow(this);
}
