/*
 * Builds a window that reads a program folder straight from disk and shows it in stock Qt widgets
 * and a table model of strings. The constructor makes empty pages; showMembers or
 * addActionControls then fills them, and the button and list handlers do their work synchronously
 * inside the click. Files are read whole, then go into a list or into BareTableModel, whose rows
 * are replaced in one step. Merit rows live in their model between opening, recounting and saving,
 * while the blocks of an opened collection stay in the window.
 */
#pragma once

// Plain Qt doing the same kind of work as the program's actions, written as a Qt programmer
// would without the program's rules: a window of eight tabs, lists and tables on plain models.
#include "ledgers/MeritTable.h"
#include "tax/TaxCollection.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <vector>

class BareTableModel : public QAbstractTableModel {
public:
    explicit BareTableModel(int columns) : m_columns(columns) {}

    // The reset pair tells attached views to forget their indexes and read everything again, so
    // the row count may change freely. Swapping m_rows outside it would leave views with indexes
    // into rows that are gone.
    void setRows(std::vector<QStringList> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const std::vector<QStringList>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& = {}) const override { return int(m_rows.size()); }
    int columnCount(const QModelIndex& = {}) const override { return m_columns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The edit role returns the same text as display, so a cell's editor opens with the
        // current value.
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        // A column past the end of a short row reads as an empty string, but the row number is not
        // checked and must come from a valid index.
        return m_rows[size_t(index.row())].value(index.column());
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole)
            return false;
        QStringList& row = m_rows[size_t(index.row())];
        // Short rows grow on demand: editing column 2 of a row with one string appends two empty
        // ones before the assignment.
        while (row.size() <= index.column())
            row.append(QString());
        row[index.column()] = value.toString();
        // Without this signal the views would keep painting the old text.
        emit dataChanged(index, index);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
    }

private:
    int m_columns;
    std::vector<QStringList> m_rows;
};

// Names come in the order the directory iterator delivers them, unsorted, with hidden entries and
// subfolders included. A missing folder gives an empty list.
inline QStringList bareListing(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        names.append(it.fileName());
    }
    return names;
}

// An empty result can mean either an empty file or one that could not be opened; callers treat
// both alike.
inline QByteArray bareRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A window with a list of the catalogue's names, as the picker and the catalogue editor are.
class BareListWindow : public QWidget {
public:
    explicit BareListWindow(QString path) : QWidget(nullptr, Qt::Window), m_path(std::move(path))
    {
        list = new QListWidget(this);
        list->setUniformItemSizes(true); // as anyone showing thousands of one-line names would
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(list);
        resize(480, 360);
    }
    void showAndLoad()
    {
        show();
        // Clearing first makes a repeated call replace the names instead of appending them a
        // second time.
        list->clear();
        // Latin-1 turns each byte into one character, with no code page applied. Blank lines are
        // dropped, so a list row need not equal the line number in the file.
        list->addItems(QString::fromLatin1(bareRead(m_path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    }

    QListWidget* list;

private:
    QString m_path;
};

// The bare eight-tab window; its first three tabs hold plain counterparts of the program's
// member list, merit table and tax collection.
class BareWindow : public QMainWindow {
public:
    explicit BareWindow(QString root) : m_root(std::move(root))
    {
        tabs = new QTabWidget(this);
        const QStringList captions = {QStringLiteral("Соклановцы"), QStringLiteral("Таблица КП"),
            QStringLiteral("Сбор налога и подсчёт КП"), QStringLiteral("Выполненный крафт"), QStringLiteral("Займ"),
            QStringLiteral("Новости"), QStringLiteral("Стол заказов"), QStringLiteral("Настройки")};
        for (const QString& caption : captions) {
            auto* page = new QWidget;
            // A layout constructed with a widget installs itself there, which is why later code
            // can reach it through layout().
            new QHBoxLayout(page);
            tabs->addTab(page, caption);
        }
        setCentralWidget(tabs);
        resize(1040, 680);
    }

    // The members' names in a plain list on the first tab, as a bare program over the folder
    // would show them at start.
    void showMembers()
    {
        // Each call makes a new list and repoints memberList, as addActionControls does too, so a
        // window should get only one of the two calls.
        memberList = new QListWidget(tabs->widget(0));
        memberList->setUniformItemSizes(true);
        tabs->widget(0)->layout()->addWidget(memberList);
        refreshMembers();
    }

    // The controls the actions use; a bare start-up does without them.
    void addActionControls()
    {
        QWidget* members = tabs->widget(0);
        memberList = new QListWidget(members);
        memberList->setUniformItemSizes(true);
        refreshButton = new QPushButton(QStringLiteral("Обновить"), members);
        profileField = new QLineEdit(members);
        members->layout()->addWidget(memberList);
        members->layout()->addWidget(refreshButton);
        members->layout()->addWidget(profileField);
        QObject::connect(refreshButton, &QPushButton::clicked, this, [this] { refreshMembers(); });
        QObject::connect(memberList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            // Appending the extension undoes the chop in refreshMembers and gives back the file
            // name.
            const QByteArray bytes = bareRead(m_root + QStringLiteral("/soklan/") + item->text() + QStringLiteral(".txt"));
            // The name and the byte count run together: a 3168-byte file for "A" shows as "A3168".
            profileField->setText(item->text() + QString::number(bytes.size()));
        });

        QWidget* ledger = tabs->widget(1);
        meritModel = new BareTableModel(3);
        meritView = new QTableView(ledger);
        meritView->setModel(meritModel);
        openButton = new QPushButton(QStringLiteral("Открыть"), ledger);
        saveButton = new QPushButton(QStringLiteral("Сохранить"), ledger);
        ledger->layout()->addWidget(meritView);
        ledger->layout()->addWidget(openButton);
        ledger->layout()->addWidget(saveButton);
        QObject::connect(openButton, &QPushButton::clicked, this, [this] { openMerit(); });
        QObject::connect(saveButton, &QPushButton::clicked, this, [this] { saveMerit(); });

        QWidget* tax = tabs->widget(2);
        collections = new QComboBox(tax);
        collectionMembers = new QListWidget(tax);
        collectionMembers->setUniformItemSizes(true);
        taxModel = new BareTableModel(2);
        taxView = new QTableView(tax);
        taxView->setModel(taxModel);
        tax->layout()->addWidget(collections);
        tax->layout()->addWidget(collectionMembers);
        tax->layout()->addWidget(taxView);
        countButton = new QPushButton(QStringLiteral("Подсчитать"), tax);
        tax->layout()->addWidget(countButton);
        // The points are changed first, then the last member's entries are shown: with three
        // blocks loaded that is position 2.
        QObject::connect(countButton, &QPushButton::clicked, this, [this] {
            recountMerit();
            showMember(int(m_blocks.size()) - 1);
        });

        QWidget* settings = tabs->widget(7);
        catalogueButton = new QPushButton(QStringLiteral("Ресурсы"), settings);
        settings->layout()->addWidget(catalogueButton);
        QObject::connect(catalogueButton, &QPushButton::clicked, this, [this] {
            if (catalogueWindow)
                catalogueWindow->showAndLoad();
        });
        // Filling the box selects its first item but opens nothing, because activated is sent only
        // for a user's choice. Blocks are loaded once the user picks a collection.
        collections->addItems(bareListing(m_root + QStringLiteral("/nalogi")));
        QObject::connect(collections, &QComboBox::activated, this, [this] { openCollection(); });
        QObject::connect(collectionMembers, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showMember(collectionMembers->row(item)); });
    }

    void refreshMembers()
    {
        QStringList names = bareListing(m_root + QStringLiteral("/soklan"));
        for (QString& name : names)
            name.chop(4);
        memberList->clear();
        memberList->addItems(names);
    }

    void openMerit()
    {
        const MeritTableContent content = parseMeritTable(bareRead(m_root + QStringLiteral("/database/tableKP.txt")));
        std::vector<QStringList> rows;
        rows.reserve(content.entries.size());
        for (const MeritEntry& entry : content.entries)
            rows.push_back({entry.nick, QString::number(entry.points), entry.description});
        meritModel->setRows(std::move(rows));
    }

    // Text that is not a number is saved as 0 points, and cells missing from a short row as empty
    // strings.
    void saveMerit()
    {
        std::vector<MeritEntry> entries;
        for (const QStringList& row : meritModel->rows())
            entries.push_back({row.value(0), row.value(1).toDouble(), row.value(2)});
        // The target differs from the table openMerit reads, so saving leaves that input
        // unchanged. QSaveFile writes to a temporary file, and the target is replaced only by
        // commit().
        QSaveFile file(m_root + QStringLiteral("/database/bare.txt"));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(formatMeritTable(entries));
            file.commit();
        }
    }

    void openCollection()
    {
        const QByteArray bytes = bareRead(m_root + QStringLiteral("/nalogi/") + collections->currentText());
        m_blocks.clear();
        collectionMembers->clear();
        // Block k starts at HeaderSize + k * Size. The condition admits whole blocks only, so a
        // trailing fragment is ignored and an unreadable file yields no members.
        for (qsizetype at = TaxCollectionFile::HeaderSize; at + TaxMemberBlock::Size <= bytes.size();
             at += TaxMemberBlock::Size) {
            // Block and list item are added together, so a row in collectionMembers is also the
            // index into m_blocks that showMember expects.
            m_blocks.emplace_back(bytes.mid(at, TaxMemberBlock::Size));
            collectionMembers->addItem(m_blocks.back().nick());
        }
    }

    void showMember(int position)
    {
        std::vector<QStringList> rows;
        // at() throws std::out_of_range for a position outside m_blocks, so a collection with at
        // least one block has to be open.
        const TaxMemberBlock& block = m_blocks.at(size_t(position));
        for (int e = 0; e < TaxLimits::EntriesPerMember; ++e) {
            // Unused entries are skipped, so a table row's number can differ from the entry's
            // index.
            if (block.entryInUse(e))
                rows.push_back({block.entryName(e), QString::number(block.entryQuantity(e))});
        }
        taxModel->setRows(std::move(rows));
    }

    // As the counting's visible result: the merit rows shown anew with changed points.
    void recountMerit()
    {
        // Works on a copy, so the model changes only through setRows and the views are told.
        std::vector<QStringList> rows = meritModel->rows();
        // Points go from text to number and back: "499" becomes "500.5". Each row needs at least
        // two strings, which openMerit provides.
        for (QStringList& row : rows)
            row[1] = QString::number(row[1].toDouble() + 1.5);
        meritModel->setRows(std::move(rows));
    }

    QTabWidget* tabs;
    // This and the control pointers below stay null until the method that creates them has run.
    QListWidget* memberList = nullptr;
    QPushButton* refreshButton = nullptr;
    QLineEdit* profileField = nullptr;
    BareTableModel* meritModel = nullptr;
    QTableView* meritView = nullptr;
    QPushButton* openButton = nullptr;
    QPushButton* saveButton = nullptr;
    QComboBox* collections = nullptr;
    QListWidget* collectionMembers = nullptr;
    BareTableModel* taxModel = nullptr;
    QTableView* taxView = nullptr;
    QPushButton* countButton = nullptr;
    QPushButton* catalogueButton = nullptr;
    // While this is null the catalogue button does nothing. The class neither creates nor deletes
    // the window.
    BareListWindow* catalogueWindow = nullptr;

private:
    QString m_root;
    std::vector<TaxMemberBlock> m_blocks;
};
