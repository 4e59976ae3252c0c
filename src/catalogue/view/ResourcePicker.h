#pragma once

#include "catalogue/CatalogueIndex.h"

#include <QStringList>
#include <QWidget>

class AppContext;
class ListBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class StringGrid;

// The resource picker "Ресы"; its lists are also the catalogue the counting uses.
class ResourcePicker : public QWidget {
    Q_OBJECT
public:
    explicit ResourcePicker(AppContext& context, QWidget* parent = nullptr);

    void attachTaxGrid(StringGrid* taxGrid);

    // The tax tab's "+": the window on top with the catalogue read afresh.
    void showAndLoad();
    // Both lists emptied, then each loaded from its file if that exists.
    void loadCatalogue();

    QStringList catalogueNames() const;
    QStringList catalogueValues() const;
    // The loaded catalogue with its names indexed, made at the first asking after a load.
    std::shared_ptr<const CatalogueIndex> catalogueIndex() const;

    void ListBox1Click(); // select a resource
    void Button1Click();  // add it to the tax grid
    void Button2Click();  // reload

    QLabel* nameListLabel;
    ListBox* nameList;
    ListBox* valueList;   // values, never shown
    QGroupBox* infoGroup; // "Инфа"
    QLabel* valueLabel;   // the selected resource's value
    QLabel* quantityLabel;
    QLineEdit* quantityEdit;
    QPushButton* addButton;
    QPushButton* reloadButton;

private:
    void FormCreate();
    void showNothingChosen();
    void listValues();

    AppContext& m_context;
    StringGrid* m_taxGrid = nullptr;
    // The lists as loaded: they change only by loading, and the counting reads them whole.
    QStringList m_names;
    QStringList m_values;
    mutable std::shared_ptr<const CatalogueIndex> m_index;
};
