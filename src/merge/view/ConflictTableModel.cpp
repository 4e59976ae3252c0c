/*
 * Turns the conflicts of a merge into display texts once, in the constructor; afterwards only the
 * picks change. An edit passes through setData to setPick, which checks the range, stores the
 * pick, keeps the count of undecided rows in step and then signals the changed cell and the new
 * count. The rows and the picks hold one element per conflict, in the result's order, so one row
 * number indexes both.
 */
#include "merge/view/ConflictTableModel.h"

#include "merge/MergeResult.h"

#include <QBrush>

namespace {

const QString NotChosen = QStringLiteral("не выбрано");

// Every choice with the key that takes it, for the choice cell's hint.
QString keysHint(const QStringList& choices)
{
    QStringList lines;
    // Choices are counted from 0 but keys from 1, so choice 0 is listed as "1 — …".
    for (qsizetype i = 0; i < choices.size(); ++i)
        lines.append(QStringLiteral("%1 — %2").arg(i + 1).arg(choices[i]));
    return lines.join(u'\n');
}

} // namespace

ConflictTableModel::ConflictTableModel(const ConflictTexts& texts, const MergeResult& result, QObject* parent)
    : QAbstractTableModel(parent), m_picks(result.conflicts.size(), NoPick), m_undecided(int(result.conflicts.size()))
{
    m_rows.reserve(result.conflicts.size());
    for (const MergeConflict& conflict : result.conflicts) {
        QStringList choices;
        for (const MergeChoice& choice : conflict.choices)
            choices.append(choiceText(choice));
        m_rows.push_back(
            {conflictPlace(conflict, texts), baseText(conflict), mineText(conflict), serverText(conflict), choices});
    }
}

int ConflictTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and a cell has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ConflictTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString ConflictTableModel::choiceShown(int row) const
{
    // The row is not checked here, so the caller must pass one that exists; data() has done so.
    const int picked = m_picks[size_t(row)];
    return picked == NoPick ? NotChosen : m_rows[size_t(row)].choices[picked];
}

QVariant ConflictTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = m_rows[size_t(index.row())];
    if (role == ChoiceTextsRole)
        return row.choices;
    // The editor needs the pick's index, not its text, to select the same item in its list.
    if (role == Qt::EditRole && index.column() == ChoiceColumn)
        return m_picks[size_t(index.row())];
    if (role == Qt::ForegroundRole && index.column() == ChoiceColumn && pick(index.row()) == NoPick)
        return QBrush(Qt::darkRed); // what is left to decide stands out in a long list
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (Column(index.column())) {
    case PlaceColumn:
        return row.place;
    case BaseColumn:
        return row.base;
    case MineColumn:
        return row.mine;
    case ServerColumn:
        return row.server;
    case ChoiceColumn:
        return role == Qt::ToolTipRole ? keysHint(row.choices) : choiceShown(index.row());
    case ColumnCount:
        break;
    }
    return {};
}

QVariant ConflictTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (Column(section)) {
    case PlaceColumn:
        return QStringLiteral("Что");
    case BaseColumn:
        return QStringLiteral("База");
    case MineColumn:
        return QStringLiteral("Моё");
    case ServerColumn:
        return QStringLiteral("С сервера");
    case ChoiceColumn:
        return QStringLiteral("Выбор");
    case ColumnCount:
        break;
    }
    return {};
}

Qt::ItemFlags ConflictTableModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return index.column() == ChoiceColumn ? flags | Qt::ItemIsEditable : flags;
}

bool ConflictTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || index.column() != ChoiceColumn || !index.isValid())
        return false;
    // toInt gives 0 for a value that is no number, and 0 is a real choice: without this flag such
    // a value would take the first one.
    bool isNumber = false;
    const int choice = value.toInt(&isNumber);
    return isNumber && setPick(index.row(), choice);
}

int ConflictTableModel::choiceCount(int row) const
{
    return int(m_rows[size_t(row)].choices.size());
}

bool ConflictTableModel::setPick(int row, int choice)
{
    // NoPick is let through as the way to take a choice back: a row of 3 choices accepts -1 to 2.
    if (row < 0 || row >= rowCount() || choice < NoPick || choice >= choiceCount(row))
        return false;
    int& picked = m_picks[size_t(row)];
    // Taking the same choice again succeeds without signals, so the grid still moves on to the
    // next row.
    if (picked == choice)
        return true;
    // Each comparison counts as 0 or 1. From NoPick to choice 2 the count changes by 0 - 1 = -1,
    // from 2 to 0 by 1 - 1 = 0, and from 0 back to NoPick by 1 - 0 = +1.
    m_undecided += (picked != NoPick) - (choice != NoPick);
    picked = choice;
    const QModelIndex cell = index(row, ChoiceColumn);
    // Both signals come after the pick and the count are stored, so whoever receives them reads
    // the new state.
    emit dataChanged(cell, cell);
    emit undecidedChanged(m_undecided);
    return true;
}
