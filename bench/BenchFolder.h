/*
 * Generates a program folder on disk for benchmarks, with its size taken from a FolderSize that
 * benchOptions can pick from the command line. writeBenchFolder builds names through the small
 * helpers, so the same number gives the same nick or resource in profiles, catalogue, merit table
 * and collections. Any failed write or link ends the program through qFatal.
 */
#pragma once

// A program folder as a clan at the model's limits keeps it: profiles, the resource catalogue,
// the merit-point table and the tax collections.
#include "core/LineList.h"
#include "ledgers/MeritTable.h"
#include "tax/TaxCollection.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <unistd.h>
#include <vector>

struct FolderSize {
    int profiles = 2000;
    int catalogue = 5000;
    int meritRows = 2000;
    int collections = 100;
    int members = TaxLimits::Members;
    int entries = TaxLimits::EntriesPerMember;
};

constexpr FolderSize ModelLimits{};
// Ten times the profiles and the catalogue, five times the merit rows.
constexpr FolderSize TenTimes{20000, 50000, 10000, 100, TaxLimits::Members, TaxLimits::EntriesPerMember};

// "--ten" for ten times the model limits, "--runs N" for the number of runs.
struct BenchOptions {
    FolderSize size = ModelLimits;
    int runs;
};

// Unknown arguments are ignored, as is "--runs" without a value. A count that is not a number or
// is below 1 becomes 1, so "--runs abc" gives one run.
inline BenchOptions benchOptions(int argc, char** argv, int defaultRuns)
{
    BenchOptions options{ModelLimits, defaultRuns};
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--ten"))
            options.size = TenTimes;
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            options.runs = std::max(1, std::atoi(argv[++i]));
    }
    return options;
}

// Zero padding to five digits makes 7 "Игрок00007", so names sort in numeric order up to 99999.
inline QString benchNick(int i)
{
    return QStringLiteral("Игрок%1").arg(i, 5, 10, QChar(u'0'));
}

inline QString benchResource(int i)
{
    return QStringLiteral("Ресурс %1").arg(i, 5, 10, QChar(u'0'));
}

inline QString benchCollection(int i)
{
    return QStringLiteral("Сбор %1.txt").arg(i, 3, 10, QChar(u'0'));
}

inline void writeBenchFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The root should have no collections yet: link() fails on an existing name, which would end a
// second run over the same folder.
inline void writeBenchFolder(const QString& root, const FolderSize& size)
{
    QDir dir(root);
    for (const char* name : {"soklan", "database", "nalogi", "zakazi"})
        dir.mkpath(QString::fromLatin1(name));

    const QByteArray profile(3168, '\0');
    for (int i = 0; i < size.profiles; ++i)
        writeBenchFile(root + QStringLiteral("/soklan/") + benchNick(i) + QStringLiteral(".txt"), profile);

    QStringList names;
    QStringList values;
    for (int i = 0; i < size.catalogue; ++i) {
        names.append(benchResource(i));
        // Entry 67 gets "27,7", from 67 % 40 and 67 % 10.
        values.append(QStringLiteral("%1,%2").arg(i % 40).arg(i % 10));
    }
    writeBenchFile(root + QStringLiteral("/database/resi.txt"), formatLineList(names));
    writeBenchFile(root + QStringLiteral("/database/kp.txt"), formatLineList(values));

    std::vector<MeritEntry> merit;
    // Nicks start over once the rows outnumber the profiles, so every row names a player with a
    // profile.
    for (int i = 0; i < size.meritRows; ++i)
        merit.push_back({benchNick(i % size.profiles), double(i % 500), QStringLiteral("Сдача налога %1").arg(i)});
    writeBenchFile(root + QStringLiteral("/database/tableKP.txt"), formatMeritTable(merit));

    // Every collection holds the same bytes: the first is written, the others are hard links to it.
    std::mt19937 random(7);
    // Sized once and never grown, so the addresses collected in pointers stay valid until the file
    // is formatted.
    std::vector<TaxMemberBlock> blocks(static_cast<size_t>(size.members));
    std::vector<const TaxMemberBlock*> pointers;
    // Spreads members evenly: 100 members over 2000 profiles and rows give step 20. Taking the
    // smaller count keeps each nick in both sets, as long as members do not outnumber them.
    const int step = std::max(1, std::min(size.profiles, size.meritRows) / size.members);
    for (int m = 0; m < size.members; ++m) {
        TaxMemberBlock& block = blocks[static_cast<size_t>(m)];
        block.setNick(benchNick(m * step));
        for (int e = 0; e < size.entries; ++e) {
            const int pick = std::uniform_int_distribution<int>(0, size.catalogue - 1)(random);
            // Entries 19, 39, 59 and so on get a name absent from the catalogue, one in twenty.
            const QString name = e % 20 == 19 ? QStringLiteral("Неизвестный %1").arg(pick) : benchResource(pick);
            block.setEntry(e, name, std::uniform_int_distribution<int>(1, 50)(random));
        }
        pointers.push_back(&block);
    }
    const QString first = root + QStringLiteral("/nalogi/") + benchCollection(0);
    writeBenchFile(first, TaxCollectionFile::format(TaxCollectionFile::emptyHeader(), 0, QString(), pointers));
    // Hard links share one file's data, so writing in place through one name changes every
    // collection.
    for (int c = 1; c < size.collections; ++c) {
        const QString link = root + QStringLiteral("/nalogi/") + benchCollection(c);
        if (::link(QFile::encodeName(first).constData(), QFile::encodeName(link).constData()) != 0)
            qFatal("cannot write %s", qPrintable(link));
    }
}
