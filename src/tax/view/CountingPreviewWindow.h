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

    StringGrid* StringGrid1; // the members' rows: before, added, after
    StringGrid* StringGrid2; // resources the catalogue lacks
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3; // what it all comes to
};
