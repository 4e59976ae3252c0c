#include "tax/ClanSummary.h"

#include "core/Failure.h"
#include "tax/CataloguePrices.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <thread>
#include <variant>

namespace {

struct PeriodCollection {
    QString name;
    QString path;
    CollectionDay day;
    std::variant<CreditedCollection, QString> read; // the credits, or why the file could not be read
};

// Each worker prices with a catalogue cache of its own and takes the next file until none is left.
void readAll(std::vector<PeriodCollection>& collections, const CatalogueIndex& catalogue)
{
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        CataloguePrices prices(catalogue);
        for (size_t i = next++; i < collections.size(); i = next++) {
            PeriodCollection& collection = collections[i];
            try {
                collection.read = readCreditedCollection(collection.path, collection.name, prices, {});
            } catch (const Failure& failure) {
                collection.read = failure.message();
            }
        }
    };
    const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::jthread> threads;
    for (size_t w = 1; w < std::min(workers, collections.size()); ++w)
        threads.emplace_back(work);
    work();
}

} // namespace

ClanSummary clanSummaryOf(const QString& folderPath, const QStringList& fileNames, const CatalogueIndex& catalogue,
    const ClanPeriod& period)
{
    const QDir folder(folderPath);
    std::vector<PeriodCollection> inPeriod;
    for (const QString& name : fileNames) {
        const QString path = folder.filePath(name);
        const CollectionDay day = collectionDayOf(path, name);
        if (period.holds(day.day))
            inPeriod.push_back({name, path, day, QString()});
    }
    std::stable_sort(inPeriod.begin(), inPeriod.end(),
        [](const PeriodCollection& a, const PeriodCollection& b) { return a.day.day < b.day.day; });
    readAll(inPeriod, catalogue);

    ClanSummary summary;
    QHash<QString, size_t> memberAt;
    for (const PeriodCollection& collection : inPeriod) {
        if (const QString* reason = std::get_if<QString>(&collection.read)) {
            summary.unreadable.push_back({collection.name, *reason});
            continue;
        }
        const CreditedCollection& read = std::get<CreditedCollection>(collection.read);
        CollectionTotal& total = summary.collections.emplace_back(
            CollectionTotal{collection.name, collection.day, static_cast<int>(read.blocks.size())});
        QSet<QString> counted; // a nick twice in one file is one collection of that member
        for (const BlockCredit& block : read.blocks) {
            total.points += block.points;
            auto found = memberAt.constFind(block.nick);
            if (found == memberAt.constEnd()) {
                found = memberAt.insert(block.nick, summary.members.size());
                summary.members.push_back({block.nick});
            }
            MemberTotal& member = summary.members[*found];
            member.points += block.points;
            if (!counted.contains(block.nick)) {
                counted.insert(block.nick);
                ++member.collections;
            }
        }
        summary.total += total.points;
    }
    std::sort(summary.members.begin(), summary.members.end(), [](const MemberTotal& a, const MemberTotal& b) {
        return a.points != b.points ? a.points > b.points : a.nick < b.nick;
    });
    return summary;
}
