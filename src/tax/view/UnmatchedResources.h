#pragma once

#include <QWidget>

#include <vector>

class AppContext;
class QPushButton;
class StringGrid;
struct UnmatchedResource;

// "Ресурсы, которые я не нашла в списке": what the counting could not price.
class UnmatchedResources : public QWidget {
    Q_OBJECT
public:
    explicit UnmatchedResources(AppContext& context, QWidget* parent = nullptr);

    // The settings tab's button: the window with an empty table.
    void showEmptyTable();

    // The counting's part: an empty table, then its rows one by one.
    void emptyTable();
    void appendRow(const UnmatchedResource& row);
    void appendRows(const std::vector<UnmatchedResource>& rows); // as appendRow for each, in one step

    void Button1Click(); // save
    void Button2Click(); // open

    StringGrid* unmatchedGrid;
    QPushButton* saveButton;
    QPushButton* openButton;

private:
    void FormCreate();
    void writeHeadings();

    AppContext& m_context;
};
