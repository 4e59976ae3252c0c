/*
 * Builds the tab's widgets and stores them in the public pointers, which are null until then, so
 * other code of the tab can reach them. It works in one pass: every widget is created first, then
 * placed in a left grid and a right column, and last put into the Tab chain, because the later
 * steps read the pointers set by the earlier ones. Clicks are not tied to the tab's handlers here.
 * A small item delegate for the member list keeps rows with and without an icon at one height.
 */
#include "tax/view/TaxTab.h"

#include "ui/AvailabilityButton.h"
#include "ui/ComboPickMemory.h"
#include "ui/Controls.h"
#include "ui/Hints.h"
#include "ui/Keyboard.h"
#include "ui/ListBox.h"
#include "ui/StatusLabel.h"
#include "ui/StringGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// A marked row keeps the height of the rest: the applied mark is drawn within the text's height.
class TextHighRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Takes the height from a measurement without the icon and the width from the usual one with
    // it. A row therefore doesn't grow taller when its icon appears, yet still reserves horizontal
    // room for the icon.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The passed option is const and holds nothing about the item yet, so a copy is filled
        // from the index with its text, font and icon.
        QStyleOptionViewItem text(option);
        initStyleOption(&text, index);
        // Must follow initStyleOption, which sets this flag and the icon again for an item that
        // has one. Clearing them earlier would have no effect.
        text.features &= ~QStyleOptionViewItem::HasDecoration;
        text.icon = QIcon();
        // An option may come without a widget; the application's style then does the measuring.
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &text, QSize(), option.widget);
        // The base class gets the untouched option, so its width still counts the icon.
        size.setWidth(QStyledItemDelegate::sizeHint(option, index).width());
        return size;
    }
};

} // namespace

// The tab's controls, their hints, layout and tab order; what they do is in TaxTab.cpp.
void TaxTab::makeWidgets()
{
    // The names given to the controls carry the same numbers as the handlers in the class:
    // ComboBox1 belongs to ComboBox1Select, Button16 to Button16Click.
    collectionBox = makeComboBox(this, QStringLiteral("ComboBox1"));
    m_namePicks = new ComboPickMemory(collectionBox);
    setHint(collectionBox, QStringLiteral("В этом списке вы можете выбрать заранее созданые файлы содержащие сбор налогов "
                                          "за определённый день"));
    // A label is given the control it describes, so the control is created first even though the
    // label stands above it in the layout.
    QLabel* nameLabel =
        makeLabel(this, QStringLiteral("ComboBox1Label"), QStringLiteral("Название файла "), collectionBox);
    memberList = makeListBox(this, QStringLiteral("ListBox2"));
    // Two pixels less than the font's height: with a 16 pixel font the mark is at most 14 by 14,
    // which fits inside the height that TextHighRows measures from the text alone.
    const int markSize = memberList->fontMetrics().height() - 2;
    memberList->setIconSize(QSize(markSize, markSize));
    // The view does not take ownership of a delegate. Making the list its parent is what deletes
    // it, together with the list.
    memberList->setItemDelegate(new TextHighRows(memberList));
    QLabel* membersLabel =
        makeLabel(this, QStringLiteral("ListBox2Label"), QStringLiteral("Список соклановцев"), memberList);
    handInGrid = new StringGrid(QStringLiteral("StringGrid2"), 2, this);
    handInGrid->setColumnWidths({214, 85});
    QLabel* gridLabel =
        makeLabel(this, QStringLiteral("StringGrid2Label"), QStringLiteral("Список зданых ресов"), handInGrid);
    commentEdit = makeEdit(this, QStringLiteral("Edit19"));
    QLabel* commentLabel = makeLabel(this, QStringLiteral("Edit19Label"), QStringLiteral("Коммент"), commentEdit);

    clearButton = makeButton(this, QStringLiteral("Button16"), QStringLiteral("Очистить"));
    setHint(clearButton, QStringLiteral("Перед тем, как что либо изменять на этой вкладке, создайте название для данного "
                                        "сбора налога, затем выберите это в списке выше"));
    saveButton = makeButton(this, QStringLiteral("Button17"), QStringLiteral("Сохранить сбор"), true);
    setHint(saveButton, QStringLiteral("Сохраняет заполненый сбор в файл под именем, который вы ввели выше"));
    refreshButton = makeButton(this, QStringLiteral("Button18"), QStringLiteral("Обновить"));
    setHint(refreshButton, QStringLiteral("Обновляет список \"Сбор за\""));
    addResourceButton = makeButton(this, QStringLiteral("Button19"), QStringLiteral("+"));
    setHint(addResourceButton, QStringLiteral("Добавить к таблице зданый ресурс"));
    removeRowButton = makeButton(this, QStringLiteral("Button20"), QStringLiteral("-"));
    setHint(removeRowButton, QStringLiteral("Удалить выбранную строку в таблице"));
    applyButton = makeButton(this, QStringLiteral("Button21"), QStringLiteral("Применить"));
    setHint(applyButton, QStringLiteral("Когда заполните таблицу, ОБЯЗАТЕЛЬНО нажать на эту кнопку для каждого "
                                        "соклановца, иначе данные теряются"));
    importButton = makeButton(this, QStringLiteral("Button22"), QStringLiteral("Импорт сдачи ресов из файла"), true);
    setHint(importButton, QStringLiteral("Импортировать список сдачи налогов из заранее созданного файла с данными про "
                                         "сдачу налогов"));
    fillMembersButton = makeButton(this, QStringLiteral("Button23"), QStringLiteral("Заполнить список соклановцев"));
    setHint(fillMembersButton,
        QStringLiteral("Импортировать список всех соклановцев, которые данные о которых есть на этом "
                       "компе"));
    countButton = makeButton(this, QStringLiteral("Button24"), QStringLiteral("Подсчитать КП и добавить"), true);
    setHint(countButton, QStringLiteral("Подсчитывает КП за все зданые ресурсы и заносит их в таблицу КП"));
    removeMemberButton = makeButton(this, QStringLiteral("Button25"), QStringLiteral("Удалить соклановца из списка"));
    setHint(removeMemberButton,
        QStringLiteral("Данная кнопка удалит выбранного соклановца из списка (не из общего) ето поможет "
                       "вам убрать соклановцев, которые не сдали налог"));
    uploadAllButton = makeButton(this, QStringLiteral("Button26"), QStringLiteral("Выгрузить все файлы на сервер"));
    setHint(uploadAllButton,
        QStringLiteral("Вы можете выгрузить файлы с данными о сборе налога которые вы создали на этом "
                       "компьютере"));
    downloadAllButton = makeButton(this, QStringLiteral("Button40"), QStringLiteral("Загрузить файлы с сервера"));
    setHint(downloadAllButton,
        QStringLiteral("Нажав на эту кнопку вы можете загрузить все файлы с сервера содержащие в себе сбор "
                       "налогов за определённый день (период) созданные \"ответственным за сбор "
                       "налога\""));
    uploadSelectedButton =
        makeButton(this, QStringLiteral("Button49"), QStringLiteral("Выгрузить выбранный файл на серв"));
    setHint(uploadSelectedButton, QStringLiteral("Выгружает на сервер только выбранный вами файл"));
    previewButton = makeButton(this, QStringLiteral("Button60"), QStringLiteral("Предпросмотр подсчёта"));
    setHint(previewButton,
        QStringLiteral("Показывает, сколько КП подсчёт добавит каждому соклановцу и каких ресурсов нет в "
                       "каталоге, ничего не меняя в таблице КП"));
    undoCountButton = new AvailabilityButton(this, QStringLiteral("Button61"), QStringLiteral("Отменить подсчёт"));
    clanSummaryButton = makeButton(this, QStringLiteral("Button63"), QStringLiteral("Сводка клана"));
    setHint(clanSummaryButton, QStringLiteral("Итоги сборов за выбранное время и соклановцы, сдавшие больше всех: "
                                              "графики и таблицы по ценам сегодняшнего каталога"));
    statusLabel = makeFtpStatusLabel(this, QStringLiteral("Label37"));
    addBackMemberBox = makeComboBox(this, QStringLiteral("ComboBox5"));
    // A member can only be picked from the items, not typed in, so the chosen nick is one that was
    // put into the box.
    addBackMemberBox->setEditable(false);
    setHint(addBackMemberBox, QStringLiteral("Соклановец, которого нужно вернуть в список сбора"));
    addBackMemberButton = makeButton(this, QStringLiteral("Button59"), QStringLiteral("Добавить соклановца"));
    setHint(addBackMemberButton, QStringLiteral("Добавляет выбранного слева соклановца в конец списка сбора"));
    appliedCountLabel = makeLabel(this, QStringLiteral("Label66"), QString());
    // These four start disabled and nothing in this method enables them, so code that switches
    // them on has to run after it.
    countButton->setEnabled(false);
    previewButton->setEnabled(false);
    clanSummaryButton->setEnabled(false);
    uploadAllButton->setEnabled(false);

    // Two columns read top to bottom: the collection and its members on the left, the
    // selected member's resources on the right; Tab follows the same order.
    auto* left = new QGridLayout;
    // The numbers are row, column, row span and column span. Most entries span both columns; rows
    // 1 and 10 are split between a box and its button. Inserting a row means renumbering those
    // below it, along with the stretch row of the member list.
    left->addWidget(nameLabel, 0, 0, 1, 2);
    left->addWidget(collectionBox, 1, 0);
    left->addWidget(refreshButton, 1, 1);
    left->addWidget(clearButton, 2, 0, 1, 2);
    left->addWidget(commentLabel, 3, 0, 1, 2);
    left->addWidget(commentEdit, 4, 0, 1, 2);
    left->addWidget(membersLabel, 5, 0, 1, 2);
    left->addWidget(memberList, 6, 0, 1, 2);
    // The only row with a stretch factor, so spare height goes to the member list and the rows
    // around it keep their natural height.
    left->setRowStretch(6, 1);
    left->addWidget(appliedCountLabel, 7, 0, 1, 2);
    left->addWidget(fillMembersButton, 8, 0, 1, 2);
    left->addWidget(removeMemberButton, 9, 0, 1, 2);
    left->addWidget(addBackMemberBox, 10, 0);
    left->addWidget(addBackMemberButton, 10, 1);
    left->addWidget(saveButton, 11, 0, 1, 2);
    left->addWidget(downloadAllButton, 12, 0, 1, 2);
    left->addWidget(uploadSelectedButton, 13, 0, 1, 2);
    // Spare width goes to the column with the two combo boxes; the buttons beside them stay about
    // as wide as their captions need.
    left->setColumnStretch(0, 1);

    auto* rowButtons = new QHBoxLayout;
    // Both widths are measured on the plus sign, so the two buttons match although a minus may be
    // narrower. If the plus is 8 pixels wide, each button is at least 48.
    for (QPushButton* button : {addResourceButton, removeRowButton})
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("+")) * 6);
    rowButtons->addWidget(addResourceButton);
    rowButtons->addWidget(removeRowButton);
    // With the only stretch factor in this row, the apply button fills whatever width the two
    // small buttons leave.
    rowButtons->addWidget(applyButton, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(gridLabel);
    // The grid is the one stretching item of the right column, so it takes the spare height as the
    // member list does on the left.
    right->addWidget(handInGrid, 1);
    right->addLayout(rowButtons);
    right->addWidget(importButton);
    right->addWidget(countButton);
    auto* countingButtons = new QHBoxLayout;
    countingButtons->addWidget(previewButton);
    countingButtons->addWidget(undoCountButton);
    countingButtons->addWidget(clanSummaryButton);
    right->addLayout(countingButtons);
    right->addWidget(uploadAllButton);
    right->addWidget(statusLabel);

    // Constructing the layout with the tab installs it there. The left and right layouts were made
    // without a parent and get their owner when they are added below.
    auto* layout = new QHBoxLayout(this);
    // Width is shared 2 to 3: of 1000 spare pixels the left side gets about 400 and the right
    // about 600, as far as minimum sizes allow.
    layout->addLayout(left, 2);
    layout->addLayout(right, 3);
    // The chain repeats the layout: the left grid row by row, then the right column, each row from
    // left to right. A control that is added or moved has to change in both places, or Tab will
    // jump about. Labels are left out because they take no keyboard focus.
    setTabOrderChain({collectionBox, refreshButton, clearButton, commentEdit, memberList, fillMembersButton,
        removeMemberButton, addBackMemberBox, addBackMemberButton, saveButton, downloadAllButton, uploadSelectedButton,
        handInGrid, addResourceButton, removeRowButton, applyButton, importButton, countButton, previewButton,
        undoCountButton, clanSummaryButton, uploadAllButton});
    removeOnDelete(memberList, removeMemberButton);
}
