/*
 * Answers regional questions from the system's settings, asked anew at each call, unless another
 * Regional is installed.
 */
#include "core/Regional.h"

#include <QLocale>

namespace {
const Regional systemRegional;
// Not owned: an installed object has to live until it is replaced or uninstalled.
const Regional* installed = nullptr;
}

QChar Regional::decimalSeparator() const
{
    const QString separator = QLocale::system().decimalPoint();
    return separator.isEmpty() ? QChar(u'.') : separator.front();
}

QString Regional::shortDateFormat() const
{
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

QDate Regional::today() const
{
    return QDate::currentDate();
}

const Regional& Regional::current()
{
    return installed ? *installed : systemRegional;
}

void Regional::install(const Regional* regional)
{
    installed = regional;
}
