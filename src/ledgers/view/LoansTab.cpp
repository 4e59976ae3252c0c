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
    loansGrid = new StringGrid(QStringLiteral("StringGrid4"), 5, this);
    loansGrid->setColumnWidths({90, 200, 64, 169, 64});
    loansGrid->setNumberColumns({2});
    loansGrid->setEditingEnabled(true);
    QLabel* gridLabel = makeLabel(this, QStringLiteral("Label28"), QStringLiteral("Таблица займа"), loansGrid);

    QGroupBox* group = makeGroupBox(this, QStringLiteral("GroupBox6"), QStringLiteral("Добавление новой записи"));
    memberBox = makeComboBox(group, QStringLiteral("ComboBox3"));
    setHint(memberBox, QStringLiteral("Выбор из списка соклановцев"));
    datePicker = new DatePicker(QStringLiteral("DateTimePicker2"), group);
    amountEdit = makeEdit(group, QStringLiteral("Edit22"));
    unitEdit = makeEdit(group, QStringLiteral("Edit23"));
    setHint(unitEdit,
        QStringLiteral("Имеется в виду в каком ресурсе, или денежной еденице или виде шмоток был взят займ"));
    commentEdit = makeEdit(group, QStringLiteral("Edit24"));
    setHint(commentEdit, QStringLiteral("Краткий коммент (не обязательно)"));
    auto* groupLayout = new QGridLayout(group);
    stackCaptioned(groupLayout, {{QStringLiteral("Label31"), QStringLiteral("Соклановец"), memberBox},
                                    {QStringLiteral("Label32"), QStringLiteral("Дата"), datePicker},
                                    {QStringLiteral("Label33"), QStringLiteral("Количество"), amountEdit},
                                    {QStringLiteral("Label34"), QStringLiteral("Еденица"), unitEdit},
                                    {QStringLiteral("Label35"), QStringLiteral("Коментарий"), commentEdit}});

    addButton = makeButton(this, QStringLiteral("Button33"), QStringLiteral("Добавить запись"));
    setHint(addButton, QStringLiteral("Добавить в таблицу данные введёные выше"));
    deleteButton = makeButton(this, QStringLiteral("Button34"), QStringLiteral("Удалить запись"));
    setHint(deleteButton, QStringLiteral("Удалить выбранную запись из таблицы"));
    openButton = makeButton(this, QStringLiteral("Button35"), QStringLiteral("Открыть таблицу"), true);
    setHint(openButton, QStringLiteral("Заполнить таблицу данными, хранящимися на компе"));
    saveButton = makeButton(this, QStringLiteral("Button36"), QStringLiteral("Сохранить таблицу"));
    setHint(saveButton, QStringLiteral("Сохранить таблицу в файл"));
    downloadButton = makeButton(this, QStringLiteral("Button37"), QStringLiteral("Загрузить с сервера"));
    setHint(downloadButton, QStringLiteral("Загрузить файл с данными займах с сервера себе на комп"));
    uploadButton = makeButton(this, QStringLiteral("Button38"), QStringLiteral("Выгрузить на сервер"));
    setHint(uploadButton, QStringLiteral("Выгружает файл с данными о займах на сервер"));
    statusLabel = makeFtpStatusLabel(this, QStringLiteral("Label39"));
    for (QPushButton* button : {addButton, deleteButton, saveButton, uploadButton})
        button->setEnabled(false);

    layOutTableTab(this, gridLabel, loansGrid,
        {group, addButton, deleteButton, openButton, saveButton, downloadButton, uploadButton, statusLabel});

    m_table = std::make_unique<LineTable>(m_context, *loansGrid, QStringLiteral("\\database\\zaym.txt"),
        std::vector<LineTable::CellInput>{[this] { return dateToText(datePicker->date()); },
            [this] { return memberBox->currentText(); }, [this] { return amountEdit->text(); },
            [this] { return unitEdit->text(); }, [this] { return commentEdit->text(); }},
        statusLabel, QStringLiteral("Таблица займов изменена и не сохранена."));
    m_context.onClick(addButton, [this] { Button33Click(); });
    m_context.onClick(deleteButton, [this] { Button34Click(); });
    m_context.onClick(openButton, [this] { Button35Click(); });
    m_context.onFileChangeClick(saveButton, [this] { Button36Click(); });
    followState();
}

void LoansTab::followState()
{
    ProgramState& state = m_context.state;
    const auto refill = [this] {
        memberBox->clear();
        setItems(memberBox, m_context.state.memberNicks.stringList());
    };
    // What is typed stays, as in the collection's name.
    const auto refreshed = [this] {
        memberBox->setEditText(m_typedBeforeRefresh);
        loansGrid->setHeadings({QStringLiteral("Дата"), QStringLiteral("Ник"), QStringLiteral("Количество"),
            QStringLiteral("Еденица"), QStringLiteral("Коммент")});
    };
    m_typedBeforeRefresh = memberBox->currentText();
    refill();
    refreshed();
    connect(&state, &ProgramState::listsRefreshing, this, [this] { m_typedBeforeRefresh = memberBox->currentText(); });
    connect(&state.memberNicks, &QAbstractItemModel::modelReset, this, refill);
    connect(&state, &ProgramState::listsRefreshed, this, refreshed);
    startAtFirstDay(datePicker, state);
    followLevels(state, this,
        {{addButton, StaffOrKept}, {deleteButton, StaffOrKept}, {saveButton, StaffOrKept}, {uploadButton, StaffOnly},
            {loansGrid, StaffOnly}});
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
