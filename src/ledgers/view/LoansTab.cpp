#include "ledgers/view/LoansTab.h"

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

LoansTab::LoansTab(AppContext& context, QWidget* parent) : DeferredPage(parent), m_context(context)
{
    setObjectName(QStringLiteral("TabSheet5"));
}

void LoansTab::makeControls()
{
    StringGrid4 = new StringGrid(QStringLiteral("StringGrid4"), 5, this);
    StringGrid4->setColumnWidths({90, 200, 64, 169, 64});
    StringGrid4->setNumberColumns({2});
    StringGrid4->setEditingEnabled(true);
    QLabel* gridLabel = makeLabel(this, QStringLiteral("Label28"), QStringLiteral("Таблица займа"), StringGrid4);

    QGroupBox* group = makeGroupBox(this, QStringLiteral("GroupBox6"), QStringLiteral("Добавление новой записи"));
    ComboBox3 = makeComboBox(group, QStringLiteral("ComboBox3"));
    setHint(ComboBox3, QStringLiteral("Выбор из списка соклановцев"));
    DateTimePicker2 = new DatePicker(QStringLiteral("DateTimePicker2"), group);
    Edit22 = makeEdit(group, QStringLiteral("Edit22"));
    Edit23 = makeEdit(group, QStringLiteral("Edit23"));
    setHint(Edit23, QStringLiteral("Имеется в виду в каком ресурсе, или денежной еденице или виде шмоток был взят займ"));
    Edit24 = makeEdit(group, QStringLiteral("Edit24"));
    setHint(Edit24, QStringLiteral("Краткий коммент (не обязательно)"));
    auto* groupLayout = new QGridLayout(group);
    stackCaptioned(groupLayout, {{QStringLiteral("Label31"), QStringLiteral("Соклановец"), ComboBox3},
                                    {QStringLiteral("Label32"), QStringLiteral("Дата"), DateTimePicker2},
                                    {QStringLiteral("Label33"), QStringLiteral("Количество"), Edit22},
                                    {QStringLiteral("Label34"), QStringLiteral("Еденица"), Edit23},
                                    {QStringLiteral("Label35"), QStringLiteral("Коментарий"), Edit24}});

    Button33 = makeButton(this, QStringLiteral("Button33"), QStringLiteral("Добавить запись"));
    setHint(Button33, QStringLiteral("Добавить в таблицу данные введёные выше"));
    Button34 = makeButton(this, QStringLiteral("Button34"), QStringLiteral("Удалить запись"));
    setHint(Button34, QStringLiteral("Удалить выбранную запись из таблицы"));
    Button35 = makeButton(this, QStringLiteral("Button35"), QStringLiteral("Открыть таблицу"), true);
    setHint(Button35, QStringLiteral("Заполнить таблицу данными, хранящимися на компе"));
    Button36 = makeButton(this, QStringLiteral("Button36"), QStringLiteral("Сохранить таблицу"));
    setHint(Button36, QStringLiteral("Сохранить таблицу в файл"));
    Button37 = makeButton(this, QStringLiteral("Button37"), QStringLiteral("Загрузить с сервера"));
    setHint(Button37, QStringLiteral("Загрузить файл с данными займах с сервера себе на комп"));
    Button38 = makeButton(this, QStringLiteral("Button38"), QStringLiteral("Выгрузить на сервер"));
    setHint(Button38, QStringLiteral("Выгружает файл с данными о займах на сервер"));
    Label39 = makeFtpStatusLabel(this, QStringLiteral("Label39"));
    for (QPushButton* button : {Button33, Button34, Button36, Button38})
        button->setEnabled(false);

    layOutTableTab(this, gridLabel, StringGrid4,
        {group, Button33, Button34, Button35, Button36, Button37, Button38, Label39});

    m_table = std::make_unique<LineTable>(m_context, *StringGrid4, QStringLiteral("\\database\\zaym.txt"),
        std::vector<LineTable::CellInput>{[this] { return dateToText(DateTimePicker2->date()); },
            [this] { return ComboBox3->currentText(); }, [this] { return Edit22->text(); },
            [this] { return Edit23->text(); }, [this] { return Edit24->text(); }},
        Label39, QStringLiteral("Таблица займов изменена и не сохранена."));
    m_context.onClick(Button33, [this] { Button33Click(); });
    m_context.onClick(Button34, [this] { Button34Click(); });
    m_context.onClick(Button35, [this] { Button35Click(); });
    m_context.onFileChangeClick(Button36, [this] { Button36Click(); });
    followState();
}

void LoansTab::followState()
{
    ProgramState& state = m_context.state;
    const auto refill = [this] {
        ComboBox3->clear();
        setItems(ComboBox3, m_context.state.memberNicks.stringList());
    };
    // What is typed stays, as in the collection's name.
    const auto refreshed = [this] {
        ComboBox3->setEditText(m_typedBeforeRefresh);
        StringGrid4->setHeadings({QStringLiteral("Дата"), QStringLiteral("Ник"), QStringLiteral("Количество"),
            QStringLiteral("Еденица"), QStringLiteral("Коммент")});
    };
    m_typedBeforeRefresh = ComboBox3->currentText();
    refill();
    refreshed();
    connect(&state, &ProgramState::listsRefreshing, this, [this] { m_typedBeforeRefresh = ComboBox3->currentText(); });
    connect(&state.memberNicks, &QAbstractItemModel::modelReset, this, refill);
    connect(&state, &ProgramState::listsRefreshed, this, refreshed);
    if (const std::optional<QDate> day = state.firstDay())
        DateTimePicker2->setDate(*day);
    connect(&state, &ProgramState::firstDayChanged, this, [this](QDate day) { DateTimePicker2->setDate(day); });
    followLevels(state, this,
        {{Button33, StaffOrKept}, {Button34, StaffOrKept}, {Button36, StaffOrKept}, {Button38, StaffOnly},
            {StringGrid4, StaffOnly}});
}

LoansTab::~LoansTab() = default;

UnsavedChanges* LoansTab::unsavedChanges() const
{
    return m_table->unsavedChanges();
}

void LoansTab::Button33Click()
{
    m_table->add();
}

void LoansTab::Button34Click()
{
    m_table->deleteSelected();
}

void LoansTab::Button35Click()
{
    m_table->open();
}

void LoansTab::Button36Click()
{
    m_table->save();
}
