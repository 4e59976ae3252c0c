/*
 * Keeps a reference to the application context, which must outlive this object.
 */
#include "ftp/FtpExchange.h"

#include "ui/AppContext.h"

FtpExchange::FtpExchange(AppContext& context, QObject* parent) : QObject(parent), m_context(context)
{
}

void FtpExchange::loadSettings()
{
}

void FtpExchange::bindButtons(QWidget* root)
{
    Q_UNUSED(root);
}
