#pragma once

#include <QListWidget>

// The program's list box. Its handler runs when the user picks an item: a click on another
// item, an arrow key, Enter on an item not yet picked. Keyboard focus alone picks nothing and
// leaves no current item, so a following button press has nothing selected to act on; a
// click on the picked item or on the empty part of the list changes nothing.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

signals:
    void picked();

protected:
    void focusInEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
};
