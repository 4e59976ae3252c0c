#pragma once

#include <QWidget>

class QLabel;
class StringGrid;
struct CountingPreview;

// "Предпросмотр подсчёта КП": what a counting of the collection on show would do, done nowhere.
class CountingPreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit CountingPreviewWindow(QWidget* parent = nullptr);

    void showPreview(const CountingPreview& preview, bool alreadyCounted);

    StringGrid* membersGrid;   // the members' rows: before, added, after
    StringGrid* unmatchedGrid; // resources the catalogue lacks
    QLabel* membersLabel;
    QLabel* unmatchedLabel;
    QLabel* summaryLabel; // what it all comes to
};
