#pragma once

#include <QListView>
#include <QStringList>

// The program's list box over a model that other parts may share: it picks as ListBox does (the
// handler runs only on the user's pick; focus alone makes nothing current), and it shows the
// rows of the model without an item object for each, so tens of thousands of names cost
// nothing to show again.
class ModelListBox : public QListView {
    Q_OBJECT
public:
    explicit ModelListBox(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    int count() const;
    int currentRow() const;
    // Makes `row` current and selects it alone; -1 leaves neither.
    void setCurrentRow(int row);
    // The text at `row`; empty where the model has none.
    QString text(int row) const;
    QStringList texts() const;
    bool hasSelection() const;

signals:
    void picked();

protected:
    void focusInEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void followSelection();
};
