#pragma once

#include <QWidget>

class AppContext;
class StringGrid;

// The resource picker "Ресы"; its lists are also the catalogue the counting uses.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(AppContext& context, QWidget* parent = nullptr);

    void attachTaxGrid(StringGrid* taxGrid);

private:
    AppContext& m_context;
    StringGrid* m_taxGrid = nullptr;
};
