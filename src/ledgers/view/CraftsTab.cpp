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
    StringGrid3 = new StringGrid(QStringLiteral("StringGrid3"), 4, this);
    StringGrid3->setColumnWidths({80, 128, 241, 61});
    StringGrid3->setNumberColumns({3});
    StringGrid3->setEditingEnabled(true);
    QLabel* gridLabel =
        makeLabel(this, QStringLiteral("Label24"), QStringLiteral("Таблица выполненных заказов"), StringGrid3);

    QGroupBox* group = makeGroupBox(this, QStringLiteral("GroupBox3"), QStringLiteral("Добавление новой записи"));
    DateTimePicker1 = new DatePicker(QStringLiteral("DateTimePicker1"), group);
    ComboBox2 = makeComboBox(group, QStringLiteral("ComboBox2"));
    setHint(ComboBox2, QStringLiteral("Выбор соклановца из списка"));
    Edit3 = makeEdit(group, QStringLiteral("Edit3"));
    setHint(Edit3, QStringLiteral("Описание заказа"));
    Edit27 = makeEdit(group, QStringLiteral("Edit27"));
    auto* groupLayout = new QGridLayout(group);
    stackCaptioned(groupLayout, {{QStringLiteral("Label4"), QStringLiteral("Дата"), DateTimePicker1},
                                    {QStringLiteral("Label25"), QStringLiteral("Соклановец"), ComboBox2},
                                    {QStringLiteral("Label26"), QStringLiteral("Заказ"), Edit3},
                                    {QStringLiteral("Label41"), QStringLiteral("Количество"), Edit27}});

    Button27 = makeButton(this, QStringLiteral("Button27"), QStringLiteral("Добавить запись"));
    setHint(Button27, QStringLiteral("Добавить введёные выше данные к таблице"));
    Button28 = makeButton(this, QStringLiteral("Button28"), QStringLiteral("Удалить выбранную запись"));
    setHint(Button28, QStringLiteral("Удалить выбранную запись из таблицы"));
    Button29 = makeButton(this, QStringLiteral("Button29"), QStringLiteral("Открыть таблицу"), true);
    setHint(Button29, QStringLiteral("Заполняет таблицу данными сохранёнными на компе"));
    Button30 = makeButton(this, QStringLiteral("Button30"), QStringLiteral("Сохранить таблицу"), true);
    setHint(Button30, QStringLiteral("Сохранить данные из таблицы в файл на компе (ТОЛЬКО ПОСЛЕ ТОГО, КАК ВЫ "
                                     "ОТРЕДАКТИРУЕТЕ ЗАГРУЖЕНЫЙ ФАЙЛ С СЕРВЕРА)"));
    Button31 = makeButton(this, QStringLiteral("Button31"), QStringLiteral("Загрузить из сервера"));
    setHint(Button31, QStringLiteral("Загрузить файл с данными о заказах из сервера"));
    Button32 = makeButton(this, QStringLiteral("Button32"), QStringLiteral("Выгрузить на сервер"));
    // Its hint is kept on the button but never shown.
    setHint(Button32,
        QStringLiteral("Выгрузить на сервер изменённый файл (ТОЛЬКО ПОСЛЕ ТОГО, КАК БУДЕТ СОХРАНЕНА "
                       "ТАБЛИЦА)"),
        false);
    Label38 = makeFtpStatusLabel(this, QStringLiteral("Label38"));
    Button28->setEnabled(false);

    layOutTableTab(this, gridLabel, StringGrid3,
        {group, Button27, Button28, Button29, Button30, Button31, Button32, Label38});

    m_table = std::make_unique<LineTable>(m_context, *StringGrid3, QStringLiteral("\\database\\zakaz.txt"),
        std::vector<LineTable::CellInput>{[this] { return dateToText(DateTimePicker1->date()); },
            [this] { return ComboBox2->currentText(); }, [this] { return Edit3->text(); },
            [this] { return Edit27->text(); }},
        Label38, QStringLiteral("Таблица выполненного крафта изменена и не сохранена."));
    m_context.onClick(Button27, [this] { Button27Click(); });
    m_context.onClick(Button28, [this] { Button28Click(); });
    m_context.onClick(Button29, [this] { Button29Click(); });
    m_context.onFileChangeClick(Button30, [this] { Button30Click(); });
    followState();
}

void CraftsTab::followState()
{
    ProgramState& state = m_context.state;
    const auto refill = [this] {
        ComboBox2->clear();
        setItems(ComboBox2, m_context.state.memberNicks.stringList());
    };
    const auto refreshed = [this] {
        ComboBox2->setEditText(QString());
        StringGrid3->setHeadings({QStringLiteral("Дата"), QStringLiteral("Ник"), QStringLiteral("Описание заказа"),
            QStringLiteral("Количество КП")});
    };
    refill();
    refreshed();
    connect(&state.memberNicks, &QAbstractItemModel::modelReset, this, refill);
    connect(&state, &ProgramState::listsRefreshed, this, refreshed);
    if (const std::optional<QDate> day = state.firstDay())
        DateTimePicker1->setDate(*day);
    connect(&state, &ProgramState::firstDayChanged, this, [this](QDate day) { DateTimePicker1->setDate(day); });
    followLevels(state, this,
        {{Button27, StaffOrKept}, {Button28, StaffOnly}, {Button30, StaffOrKept}, {Button32, StaffOrKept},
            {StringGrid3, StaffOnly}});
}

CraftsTab::~CraftsTab() = default;

UnsavedChanges* CraftsTab::unsavedChanges() const
{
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
