/*
 * Makes a window of its own, even under a parent, with name and title.
 */
#include "members/TForm2.h"

#include "ui/AppContext.h"

TForm2::TForm2(AppContext& context, QWidget* parent) : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Создать аккаунт"));
}
