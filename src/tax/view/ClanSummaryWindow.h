#pragma once

#include <QWidget>

class AppContext;
class BarChart;
class DatePicker;
class QLabel;
class QPushButton;
class ResourcePicker;
class StringGrid;
struct ClanSummary;

// "Сводка клана по сборам", for moderators and administrators: the collections of a period on
// this computer, each one's total and the members credited most, as charts and as tables,
// priced by today's catalogue as the credit history prices them.
class ClanSummaryWindow : public QWidget {
    Q_OBJECT
public:
    explicit ClanSummaryWindow(AppContext& context, QWidget* parent = nullptr);

    // The catalogue is the picker's lists, as a counting would read them now.
    void attachCatalogue(ResourcePicker* picker);

    // The tax tab's button: the window, with the chosen period read afresh.
    void showFresh();

    void Button1Click(); // the summary of the period chosen
    void Button2Click(); // the charts as a PNG where the user chooses

    static constexpr int TopMembers = 10; // in the members' chart; the table lists them all

    QLabel* fromLabel;
    DatePicker* fromPicker;
    QLabel* toLabel;
    DatePicker* toPicker;
    QPushButton* showButton;
    QPushButton* savePictureButton;
    QWidget* chartsPanel; // what the picture holds
    QLabel* collectionsChartLabel;
    BarChart* collectionsChart;
    QLabel* membersChartLabel;
    BarChart* membersChart;
    QLabel* collectionsLabel;
    StringGrid* collectionsGrid;
    QLabel* membersLabel;
    StringGrid* membersGrid;
    QLabel* summaryLabel;

private:
    void showSummary(const ClanSummary& summary);

    AppContext& m_context;
    ResourcePicker* m_picker = nullptr;
};
