#pragma once

// A program holding a collection, its catalogue and a merit-point table of a given size, for the
// benchmarks of the counting and of what is built on it.

#include "support/view/TestProgram.h"
#include "tax/TaxCollection.h"
#include "tax/TaxTestProgram.h"

#include <memory>
#include <random>

struct Size {
    int members;
    int entries;
    int catalogue;
    int table;
};

constexpr Size Full{100, 300, 5000, 2000};
constexpr Size Tenth{10, 30, 500, 200};
constexpr Size Doubled{100, 300, 10000, 4000};

inline QString resourceName(int i)
{
    return QStringLiteral("Ресурс %1").arg(i, 5, 10, QChar(u'0'));
}

inline QString playerNick(int i)
{
    return QStringLiteral("Игрок %1").arg(i, 5, 10, QChar(u'0'));
}

// Members spread over the table, each with `size.entries` resources; one in twenty unknown to the catalogue.
inline void writeBenchCollection(const TaxTestProgram& program, const QString& fileName, const Size& size, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<TaxMemberBlock> blocks(static_cast<size_t>(size.members));
    const int step = size.table / size.members;
    for (int m = 0; m < size.members; ++m) {
        TaxMemberBlock& block = blocks[static_cast<size_t>(m)];
        block.setNick(playerNick(m * step));
        for (int e = 0; e < size.entries; ++e) {
            const int pick = std::uniform_int_distribution<int>(0, size.catalogue - 1)(random);
            const QString name = e % 20 == 19 ? QStringLiteral("Неизвестный %1").arg(pick) : resourceName(pick);
            block.setEntry(e, name, std::uniform_int_distribution<int>(1, 50)(random));
        }
    }
    program.writeCollection(fileName, blocks);
}

// A program with a loaded collection of the given size, its catalogue and its merit-point table;
// `moreCollections` further collections of the same size lie beside it.
inline std::unique_ptr<TaxTestProgram> makeProgram(const Size& size, int moreCollections = 0)
{
    auto program = std::make_unique<TaxTestProgram>();
    QStringList names;
    QStringList values;
    for (int i = 0; i < size.catalogue; ++i) {
        names.append(resourceName(i));
        values.append(QStringLiteral("%1,%2").arg(i % 40).arg(i % 10));
    }
    program->writeCatalogue(names, values);
    writeBenchCollection(*program, QStringLiteral("bench.txt"), size, 7);
    for (int c = 0; c < moreCollections; ++c)
        writeBenchCollection(*program, QStringLiteral("%1.12.2026.txt").arg(c, 3, 10, QChar(u'0')), size,
            100 + static_cast<unsigned>(c));

    program->start();
    std::vector<QStringList> rows;
    for (int t = 0; t < size.table; ++t)
        rows.push_back({playerNick(t), QStringLiteral("0"), QString()});
    program->meritGrid()->setEntries(rows);
    program->pickCollection(QStringLiteral("bench.txt"));
    return program;
}
