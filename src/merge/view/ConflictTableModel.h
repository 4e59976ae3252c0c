#pragma once

#include "merge/view/ConflictTexts.h"

#include <QAbstractTableModel>

#include <vector>

struct MergeResult;

// One row per conflict: where, the three copies' texts, and the choice taken, which starts
// untaken so that nothing is decided for the user.
class ConflictTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { PlaceColumn, BaseColumn, MineColumn, ServerColumn, ChoiceColumn, ColumnCount };
    static constexpr int ChoiceTextsRole = Qt::UserRole; // the row's choices as offered, a QStringList
    static constexpr int NoPick = -1;

    ConflictTableModel(const ConflictTexts& texts, const MergeResult& result, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The choice column takes a choice's index, or NoPick.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    int choiceCount(int row) const;
    int pick(int row) const { return m_picks[size_t(row)]; }
    // False, and nothing changes, for a choice the row does not offer.
    bool setPick(int row, int choice);
    int undecided() const { return m_undecided; }
    const std::vector<int>& picks() const { return m_picks; }

signals:
    void undecidedChanged(int undecided);

private:
    struct Row {
        QString place;
        QString base;
        QString mine;
        QString server;
        QStringList choices;
    };

    QString choiceShown(int row) const;

    std::vector<Row> m_rows;
    std::vector<int> m_picks;
    int m_undecided = 0;
};
