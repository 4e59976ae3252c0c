/*
 * Turns an order into four lines of text and back; read and write must keep the same order of
 * fields, since only a line's position tells what it holds.
 */
#include "orders/OrderFile.h"

#include "core/LineFile.h"
#include "core/TextConversions.h"

QString OrderFile::fileName(QDate day, const QString& nick)
{
    return dateToText(day) + nick + QStringLiteral(".txt");
}

OrderFile OrderFile::read(const QString& path)
{
    LineFileReader reader(path, FileBounds::Order);
    OrderFile order;
    order.nick = reader.readLine();
    order.item = reader.readLine();
    order.quantity = reader.readLine();
    order.note = reader.readLine();
    return order;
}

void OrderFile::write(const QString& path) const
{
    writeLineFile(path, {nick, item, quantity, note});
}
