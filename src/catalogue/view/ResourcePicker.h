#pragma once

#include "catalogue/CatalogueIndex.h"

#include <QStringList>
#include <QWidget>

class AppContext;
class ModelListBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class StringGrid;

// The resource picker "Ресы"; the catalogue it lists is also the one the counting uses.
class ResourcePicker : public QWidget {
    Q_OBJECT
public:
    explicit ResourcePicker(AppContext& context, QWidget* parent = nullptr);

    void attachTaxGrid(StringGrid* taxGrid);

    // The tax tab's "+": the window on top with the catalogue read afresh.
    void showAndLoad();
    // Both lists read again, each from its file if that exists (empty if not), with nothing picked.
    void loadCatalogue();

    QStringList catalogueNames() const;
    QStringList catalogueValues() const;
    // The loaded catalogue with its names indexed, made at the first asking after a load.
    std::shared_ptr<const CatalogueIndex> catalogueIndex() const;

    void ListBox1Click(); // select a resource
    void Button1Click();  // add it to the tax grid
    void Button2Click();  // reload

    QLabel* nameListLabel;
    ModelListBox* nameList;
    ModelListBox* valueList; // values, never shown
    QGroupBox* infoGroup;    // "Инфа"
    QLabel* valueLabel;      // the selected resource's value
    QLabel* quantityLabel;
    QLineEdit* quantityEdit;
    QPushButton* addButton;
    QPushButton* reloadButton;

private:
    void FormCreate();
    void showNothingChosen();

    AppContext& m_context;
    StringGrid* m_taxGrid = nullptr;
    mutable std::shared_ptr<const CatalogueIndex> m_index;
};
