#pragma once

#include <QWidget>

class AppContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class StringGrid;
class TForm3;
class TForm5;

// The tab "Сбор налога и подсчёт КП": one tax collection in memory and its counting.
class TaxTab : public QWidget {
    Q_OBJECT
public:
    explicit TaxTab(AppContext& context, QWidget* parent = nullptr);

    // The counting credits the merit-point grid, reads the picker's lists and fills the unmatched window.
    void attach(TForm3* picker, TForm5* unmatched, StringGrid* meritGrid);

    QComboBox* ComboBox1;   // collection name
    QListWidget* ListBox2;  // members of the collection
    StringGrid* StringGrid2; // handed-in resources of one member
    QLineEdit* Edit19;      // comment
    QPushButton* Button16;  // clear
    QPushButton* Button17;  // save
    QPushButton* Button18;  // refresh
    QPushButton* Button19;  // "+"
    QPushButton* Button20;  // "-"
    QPushButton* Button21;  // apply
    QPushButton* Button22;  // import
    QPushButton* Button23;  // fill the member list
    QPushButton* Button24;  // count
    QPushButton* Button25;  // remove a member
    QPushButton* Button26;  // upload all
    QPushButton* Button40;  // download all
    QPushButton* Button49;  // upload the chosen file
    QLabel* Label37;        // FTP status

private:
    AppContext& m_context;
    TForm3* m_picker = nullptr;
    TForm5* m_unmatched = nullptr;
    StringGrid* m_meritGrid = nullptr;
};
