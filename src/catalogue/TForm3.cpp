/*
 * Sets up a titled top-level window and remembers a tax grid that it does not own.
 */
#include "catalogue/TForm3.h"

#include "ui/AppContext.h"

TForm3::TForm3(AppContext& context, QWidget* parent) : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("Ресы"));
}

void TForm3::attachTaxGrid(StringGrid* taxGrid)
{
    m_taxGrid = taxGrid;
}
