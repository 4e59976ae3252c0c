#pragma once

#include <QByteArray>
#include <QString>

// Code page 1251 lives only at the file boundary; inside, every text is a QString.
QByteArray toCp1251(QStringView text);
QString fromCp1251(QByteArrayView bytes);
