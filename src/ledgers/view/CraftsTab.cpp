/*
 * Builds the crafts page and leaves its table work to a LineTable, which gets the grid, the file
 * name, one input reader per column and the status label. The constructor only names the page;
 * makeControls creates the controls, then the table, and finally calls followState, which ties
 * them to the program's member list, first day and access levels. The four button handlers just
 * forward to the table, so they depend on makeControls having run.
 */
#include "ledgers/view/CraftsTab.h"

#include "core/TextConversions.h"
#include "ledgers/view/LineTable.h"
#include "ui/AppContext.h"
#include "ui/Controls.h"
#include "ui/DatePicker.h"
#include "ui/Hints.h"
#include "ui/LevelSwitches.h"
#include "ui/ListItems.h"
#include "ui/StatusLabel.h"
#include "ui/StringGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CraftsTab::CraftsTab(AppContext& context, QWidget* parent) : DeferredPage(parent), m_context(context)
{
    setObjectName(QStringLiteral("TabSheet4"));
}

void CraftsTab::makeControls()
{
    craftsGrid = new StringGrid(QStringLiteral("StringGrid3"), 4, this);
    craftsGrid->setColumnWidths({80, 128, 241, 61});
    // Columns count from zero, so 3 is the quantity, the last of the four.
    craftsGrid->setNumberColumns({3});
    craftsGrid->setEditingEnabled(true);
    QLabel* gridLabel =
        makeLabel(this, QStringLiteral("Label24"), QStringLiteral("Таблица выполненных заказов"), craftsGrid);

    QGroupBox* group = makeGroupBox(this, QStringLiteral("GroupBox3"), QStringLiteral("Добавление новой записи"));
    datePicker = new DatePicker(QStringLiteral("DateTimePicker1"), group);
    memberBox = makeComboBox(group, QStringLiteral("ComboBox2"));
    setHint(memberBox, QStringLiteral("Выбор соклановца из списка"));
    orderEdit = makeEdit(group, QStringLiteral("Edit3"));
    setHint(orderEdit, QStringLiteral("Описание заказа"));
    quantityEdit = makeEdit(group, QStringLiteral("Edit27"));
    auto* groupLayout = new QGridLayout(group);
    stackCaptioned(groupLayout, {{QStringLiteral("Label4"), QStringLiteral("Дата"), datePicker},
                                    {QStringLiteral("Label25"), QStringLiteral("Соклановец"), memberBox},
                                    {QStringLiteral("Label26"), QStringLiteral("Заказ"), orderEdit},
                                    {QStringLiteral("Label41"), QStringLiteral("Количество"), quantityEdit}});

    addButton = makeButton(this, QStringLiteral("Button27"), QStringLiteral("Добавить запись"));
    setHint(addButton, QStringLiteral("Добавить введёные выше данные к таблице"));
    deleteButton = makeButton(this, QStringLiteral("Button28"), QStringLiteral("Удалить выбранную запись"));
    setHint(deleteButton, QStringLiteral("Удалить выбранную запись из таблицы"));
    openButton = makeButton(this, QStringLiteral("Button29"), QStringLiteral("Открыть таблицу"), true);
    setHint(openButton, QStringLiteral("Заполняет таблицу данными сохранёнными на компе"));
    saveButton = makeButton(this, QStringLiteral("Button30"), QStringLiteral("Сохранить таблицу"), true);
    setHint(saveButton, QStringLiteral("Сохранить данные из таблицы в файл на компе (ТОЛЬКО ПОСЛЕ ТОГО, КАК ВЫ "
                                       "ОТРЕДАКТИРУЕТЕ ЗАГРУЖЕНЫЙ ФАЙЛ С СЕРВЕРА)"));
    downloadButton = makeButton(this, QStringLiteral("Button31"), QStringLiteral("Загрузить из сервера"));
    setHint(downloadButton, QStringLiteral("Загрузить файл с данными о заказах из сервера"));
    uploadButton = makeButton(this, QStringLiteral("Button32"), QStringLiteral("Выгрузить на сервер"));
    // Its hint is kept on the button but never shown.
    setHint(uploadButton,
        QStringLiteral("Выгрузить на сервер изменённый файл (ТОЛЬКО ПОСЛЕ ТОГО, КАК БУДЕТ СОХРАНЕНА "
                       "ТАБЛИЦА)"),
        false);
    statusLabel = makeFtpStatusLabel(this, QStringLiteral("Label38"));
    // Disabled until the level rules, set up in followState at the end of this method, decide
    // about it.
    deleteButton->setEnabled(false);

    layOutTableTab(this, gridLabel, craftsGrid,
        {group, addButton, deleteButton, openButton, saveButton, downloadButton, uploadButton, statusLabel});

    // The readers stand in the order of the grid's columns and of the headings set in followState:
    // date, member, order, quantity. Changing one order without the others would put values under
    // the wrong heading and shift the lines of the stored file. Each lambda reads its control when
    // it is called, so adding a record takes what the inputs hold at that moment.
    m_table = std::make_unique<LineTable>(m_context, *craftsGrid, QStringLiteral("\\database\\zakaz.txt"),
        std::vector<LineTable::CellInput>{[this] { return dateToText(datePicker->date()); },
            [this] { return memberBox->currentText(); }, [this] { return orderEdit->text(); },
            [this] { return quantityEdit->text(); }},
        statusLabel, QStringLiteral("Таблица выполненного крафта изменена и не сохранена."));
    m_context.onClick(addButton, [this] { Button27Click(); });
    m_context.onClick(deleteButton, [this] { Button28Click(); });
    m_context.onClick(openButton, [this] { Button29Click(); });
    m_context.onFileChangeClick(saveButton, [this] { Button30Click(); });
    // Comes last because it uses the member box, date picker, grid and buttons, which are null
    // before this method creates them.
    followState();
}

void CraftsTab::followState()
{
    ProgramState& state = m_context.state;
    // Empties the box first, so nicks that have left the member list do not stay on offer.
    const auto refill = [this] {
        memberBox->clear();
        setItems(memberBox, m_context.state.memberNicks.stringList());
    };
    // Blanks the typed member and writes the column headings again. The headings are needed after
    // a refresh because clearing a grid's cells can take them away.
    const auto refreshed = [this] {
        memberBox->setEditText(QString());
        craftsGrid->setHeadings({QStringLiteral("Дата"), QStringLiteral("Ник"), QStringLiteral("Описание заказа"),
            QStringLiteral("Количество КП")});
    };
    // The order matters: an empty combo box selects its first item when items are added, so
    // blanking the text afterwards keeps that nick from looking like the user's choice.
    refill();
    refreshed();
    // Passing `this` as the context ends both connections when the tab is destroyed, so the
    // lambdas cannot run on a dead object.
    connect(&state.memberNicks, &QAbstractItemModel::modelReset, this, refill);
    connect(&state, &ProgramState::listsRefreshed, this, refreshed);
    startAtFirstDay(datePicker, state);
    // Opening and downloading are not in this list, so no level governs them here. Deleting and
    // the grid itself follow StaffOnly, while adding, saving and uploading follow StaffOrKept.
    followLevels(state, this,
        {{addButton, StaffOrKept}, {deleteButton, StaffOnly}, {saveButton, StaffOrKept}, {uploadButton, StaffOrKept},
            {craftsGrid, StaffOnly}});
}

// Defined here because the header only declares LineTable, and unique_ptr needs the complete type
// to delete it.
CraftsTab::~CraftsTab() = default;

UnsavedChanges* CraftsTab::unsavedChanges() const
{
    // The change tracker belongs to the table, which does not exist before makeControls, so this
    // must not be called earlier.
    return m_table->unsavedChanges();
}

void CraftsTab::Button27Click()
{
    m_table->add();
}

void CraftsTab::Button28Click()
{
    m_table->deleteSelected();
}

void CraftsTab::Button29Click()
{
    m_table->open();
}

void CraftsTab::Button30Click()
{
    m_table->save();
}
