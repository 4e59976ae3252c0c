/*
 * Sets up a top-level window, even when it has a parent, and raises it when shown.
 */
#include "tax/TForm5.h"

#include "ui/AppContext.h"

TForm5::TForm5(AppContext& context, QWidget* parent) : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(QStringLiteral("Ресурсы, которые я не нашла в списке"));
}

void TForm5::showEmptyTable()
{
    show();
    raise();
}
