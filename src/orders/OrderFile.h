#pragma once

#include <QDate>
#include <QString>

// One order of the desk: a line file of exactly four lines. The file name carries the day and
// the nick, so a member's second order of a day replaces the first.
struct OrderFile {
    QString nick;
    QString item;     // the ordered resource or item
    QString quantity; // free text
    QString note;

    // The day as the user's short date format writes it, the nick, ".txt".
    static QString fileName(QDate day, const QString& nick);

    // Lines missing at the end of the file read as empty text; numbered line-file errors.
    static OrderFile read(const QString& path);
    void write(const QString& path) const;
};
