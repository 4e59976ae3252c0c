/*
 * Drives the tax tab through its real controls: a test writes fixture files into the program
 * folder, starts the program, then picks, types and clicks in small steps. The data folders are
 * made on construction, so fixtures can be written before the start, while whatever touches a
 * control needs start() or startShown() first. The grid, the member list and the recorded boxes
 * are read back as plain strings for comparing.
 */
#pragma once

#include "support/view/TestProgram.h"

#include "catalogue/view/ResourcePicker.h"
#include "core/Cp1251.h"
#include "core/LineList.h"
#include "ledgers/view/LedgerTab.h"
#include "tax/view/UnmatchedResources.h"
#include "tax/TaxCollection.h"
#include "tax/view/TaxTab.h"
#include "ui/ListBox.h"
#include "ui/StringGrid.h"

#include <QComboBox>
#include <QDirIterator>
#include <QMap>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

// The whole program with the tax tab's controls at hand and small steps a collector takes.
// The nicks of a clan of `members`: Воин001, Воин002, …
inline QStringList clan(int members)
{
    QStringList nicks;
    // Padding to three digits keeps text order equal to number order up to 999: 7 gives Воин007.
    for (int i = 1; i <= members; ++i)
        nicks.append(QStringLiteral("Воин%1").arg(i, 3, 10, QLatin1Char('0')));
    return nicks;
}

class TaxTestProgram : public TestProgram {
public:
    TaxTestProgram() { makeFolders(); }

    void startShown()
    {
        start();
        show();
    }

    TaxTab* tab() const { return form1()->taxPage; }
    // When the window does not exist yet, find makes every part of the program, so this call can
    // create other windows too.
    ResourcePicker* picker() const { return find<ResourcePicker>(QStringLiteral("TForm3")); }
    UnmatchedResources* unmatched() const { return find<UnmatchedResources>(QStringLiteral("TForm5")); }
    StringGrid* taxGrid() const { return tab()->handInGrid; }
    StringGrid* meritGrid() const { return form1()->meritPage->meritGrid; }
    QListWidget* memberList() const { return tab()->memberList; }

    void writeProfiles(const QStringList& nicks) const
    {
        // All profiles get the same zero-filled content, so only the file name tells one nick from
        // another.
        for (const QString& nick : nicks)
            writeFile(QStringLiteral("\\soklan\\") + nick + QStringLiteral(".txt"), QByteArray(3168, '\0'));
    }
    void writeLines(const QString& relative, const QStringList& lines) const
    {
        writeFile(relative, formatLineList(lines));
    }
    void writeCatalogue(const QStringList& names, const QStringList& values) const
    {
        // The two files belong together by position: the first value prices the first name. Lists
        // of unequal length are written as given.
        writeLines(QStringLiteral("\\database\\resi.txt"), names);
        writeLines(QStringLiteral("\\database\\kp.txt"), values);
    }

    // A collection file in "\nalogi" holding `blocks` in order.
    void writeCollection(const QString& fileName, const std::vector<TaxMemberBlock>& blocks, quint8 marker = 0,
        const QString& comment = QString()) const
    {
        // The formatter takes pointers; these point into blocks, which must stay unchanged until
        // the call below returns.
        std::vector<const TaxMemberBlock*> pointers;
        for (const TaxMemberBlock& block : blocks)
            pointers.push_back(&block);
        writeFile(QStringLiteral("\\nalogi\\") + fileName,
            TaxCollectionFile::format(TaxCollectionFile::emptyHeader(), marker, comment, pointers));
    }

    // Every file under the program folder with its bytes.
    QMap<QString, QByteArray> allFiles() const
    {
        // Keyed by full path and with hidden files included, so maps taken before and after a step
        // can be compared to show whether it added, removed or changed a file.
        QMap<QString, QByteArray> files;
        QDirIterator it(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            files.insert(path, file.readAll());
        }
        return files;
    }

    // Picks an item of the collection list as the user does in its drop-down.
    void pickCollection(const QString& item) const
    {
        QComboBox* box = tab()->collectionBox;
        const int index = box->findText(item);
        // A missing item fails the test here and leaves the box as it was.
        QVERIFY2(index >= 0, qPrintable(item));
        box->setCurrentIndex(index);
        // Qt sends activated only for a user's own choice, not for setCurrentIndex, so it is
        // emitted by hand.
        emit box->activated(index);
    }
    // Changes only the text in the edit field; unlike pickCollection, it does not activate an
    // item.
    void typeCollectionName(const QString& name) const { tab()->collectionBox->setEditText(name); }

    void selectMember(int row) const
    {
        // Dropping the current row first makes the list report a change even when the wanted row
        // is already current.
        memberList()->setCurrentRow(-1);
        memberList()->setCurrentRow(row);
    }

    // Rows as the collector types them into the tax grid, ending with the empty last row.
    void typeRows(const QList<QStringList>& rows) const
    {
        StringGrid* grid = taxGrid();
        // Two extra rows hold the heading and the empty last row: two typed rows give a count of
        // 4, with data in rows 1 and 2 and row 3 emptied.
        grid->setRowCount(static_cast<int>(rows.size()) + 2);
        for (int row = 0; row < rows.size(); ++row)
            grid->setRowCells(row + 1, rows[row]);
        grid->setRowCells(grid->rowCount() - 1, {});
    }

    // A new collection with each member's rows applied, as the collector makes one.
    void makeCollection(const QString& name, const QList<QPair<QString, QList<QStringList>>>& members)
    {
        click(QStringLiteral("Button16"));
        typeCollectionName(name);
        QListWidget* list = memberList();
        // Members already listed are dropped, so that list rows match the positions in members
        // used below.
        list->clear();
        for (const auto& member : members)
            list->addItem(member.first);
        for (int row = 0; row < members.size(); ++row) {
            selectMember(row);
            typeRows(members[row].second);
            // Each member's rows are applied before the next is selected, because all members
            // share the one grid.
            click(QStringLiteral("Button21"));
        }
    }

    // The tax grid's rows 1..last as "name|quantity".
    static QStringList rowsOf(const StringGrid* grid)
    {
        QStringList rows;
        // Row 0 is the heading and is left out; an empty last row stays in, as "|" when it has two
        // empty cells.
        for (int row = 1; row < grid->rowCount(); ++row)
            rows.append(grid->rowCells(row).join(u'|'));
        return rows;
    }
    QStringList taxRows() const { return rowsOf(taxGrid()); }

    QStringList members() const
    {
        QStringList nicks;
        for (int row = 0; row < memberList()->count(); ++row)
            nicks.append(memberList()->item(row)->text());
        return nicks;
    }

    QStringList messagesWithCaption(const QString& caption) const
    {
        QStringList texts;
        // The caption must match exactly; the texts keep the order in which the boxes were shown.
        for (const RecordingDialogs::Box& box : dialogs.boxes)
            if (box.kind == RecordingDialogs::Kind::Message && box.caption == caption)
                texts.append(box.text);
        return texts;
    }
};
