#pragma once

#include <QWidget>

class AppContext;
class BarChart;
class QLabel;
class QLineEdit;
class QPushButton;
class StringGrid;
class ResourcePicker;
struct CreditHistory;

// "История начислений КП": every collection on this computer that holds one member, priced by
// today's catalogue, as a table and as a chart along time.
class CreditHistoryWindow : public QWidget {
    Q_OBJECT
public:
    explicit CreditHistoryWindow(AppContext& context, QWidget* parent = nullptr);

    // The catalogue is the picker's lists, as a counting would read them now.
    void attachCatalogue(ResourcePicker* picker);

    // The merit tab's button: the window, with the history of the nick in `nick` when there is one.
    void showFor(const QString& nick);

    void Button1Click(); // the history of the nick typed

    QLineEdit* nickEdit;
    QPushButton* showHistoryButton;
    QLabel* nickLabel;
    QLabel* todayPricesLabel; // the values are today's
    QLabel* handInLabel;
    StringGrid* handInGrid; // handed-in resources
    QLabel* totalLabel;
    QLabel* chartLabel;
    BarChart* creditChart; // the same credits along time, with their running total
    QLabel* unreadLabel;
    StringGrid* unreadGrid; // collections that could not be read

private:
    void showHistory(const CreditHistory& history);

    AppContext& m_context;
    ResourcePicker* m_picker = nullptr;
};
