#pragma once

// A clan's books for the charts: collections named by their day, two named otherwise (placed by
// their files' times), one that cannot be read and one without the member the history is of.
#include "tax/TaxTestProgram.h"

#include <QDateTime>
#include <QFile>

inline TaxMemberBlock memberBlock(const QString& nick, const QList<QPair<QString, int>>& entries)
{
    TaxMemberBlock made;
    made.setNick(nick);
    for (int e = 0; e < entries.size(); ++e)
        made.setEntry(e, entries[e].first, entries[e].second);
    return made;
}

inline void setFileDay(const TaxTestProgram& program, const QString& collection, QDate day)
{
    QFile file(program.path(QStringLiteral("\\nalogi\\") + collection));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime(day, QTime(12, 0)), QFileDevice::FileModificationTime));
}

// Алиса's credits at these prices: 20.11 nothing handed in, 01.12 −2,5, 05.12 (the file's day)
// 3, 08.12 14,5; 15.12 cannot be read.
inline void writeClanBooks(const TaxTestProgram& program)
{
    program.writeCatalogue({"Руда", "Кожа", "Кожа"}, {"2,5", "1", "0,5"});
    program.writeCollection(QStringLiteral("08.12.2026.txt"),
        {memberBlock("Алиса", {{"Руда", 4}, {"Кожа", 3}}), memberBlock("Боб", {{"Руда", 10}})}, 1);
    program.writeCollection(QStringLiteral("01.12.2026.txt"),
        {memberBlock("Боб", {{"Кожа", 1}}), memberBlock("Алиса", {{"Руда", -1}, {"Мех", 2}})});
    program.writeCollection(QStringLiteral("Сбор за март.txt"),
        {memberBlock("Алиса", {{"Кожа", 2}}), memberBlock("Вера", {{"Руда", 2}})});
    setFileDay(program, QStringLiteral("Сбор за март.txt"), QDate(2026, 12, 5));
    program.writeCollection(QStringLiteral("Пробный.txt"), {memberBlock("Алиса", {})});
    setFileDay(program, QStringLiteral("Пробный.txt"), QDate(2026, 11, 20));
    program.writeCollection(QStringLiteral("10.12.2026.txt"), {memberBlock("Боб", {{"Руда", 2}})});
    program.writeCollection(QStringLiteral("15.12.2026.txt"),
        {memberBlock("Алиса", {{"Руда", 100}}), memberBlock("Боб", {{"Руда", 100}})});
    QByteArray broken = program.readFile(QStringLiteral("\\nalogi\\15.12.2026.txt"));
    broken.chop(100);
    program.writeFile(QStringLiteral("\\nalogi\\15.12.2026.txt"), broken);
}
