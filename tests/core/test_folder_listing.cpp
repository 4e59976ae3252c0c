#include "support/TestMain.h"

#include "core/ProgramFolder.h"
#include "core/SafeWriteJournal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace {

void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

QStringList sorted(QStringList names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// The folder as if nothing had come or gone in it for an hour.
void ageFolder(const QString& path)
{
#ifndef Q_OS_WIN
    const timespec hourAgo{QDateTime::currentSecsSinceEpoch() - 3600, 0};
    const timespec times[2] = {hourAgo, hourAgo};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
#else
    Q_UNUSED(path);
#endif
}

using FolderChange = std::function<void(const QString& root)>;

} // namespace

Q_DECLARE_METATYPE(FolderChange)

class FolderListingTest : public QObject {
    Q_OBJECT
private slots:
    void everyEntryButTheDots();
    void missingFolderListsNothing();
    void heldListingServesEveryRefresh();
    void unheldListingFollowsEveryChange_data();
    void unheldListingFollowsEveryChange();
    void sweepRemovesOurTemporariesAndKeepsTheListing();
};

void FolderListingTest::everyEntryButTheDots()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    for (const char* name : {"Арагорн.txt", ".hidden", "..twice", "plain"})
        touch(root + u'/' + QString::fromUtf8(name));
    QVERIFY(QDir(root).mkdir(QStringLiteral("sub folder")));
#ifndef Q_OS_WIN
    // A link to nothing is still an entry of the folder.
    QVERIFY(QFile::link(root + QStringLiteral("/nowhere"), root + QStringLiteral("/broken")));
    const QStringList expected = {"..twice", ".hidden", "broken", "plain", "sub folder", "Арагорн.txt"};
#else
    const QStringList expected = {"..twice", ".hidden", "plain", "sub folder", "Арагорн.txt"};
#endif
    QCOMPARE(sorted(listFolderEntries(root)), sorted(expected));
}

void FolderListingTest::missingFolderListsNothing()
{
    QTemporaryDir dir;
    QCOMPARE(listFolderEntries(dir.path() + QStringLiteral("/absent")), QStringList());
    touch(dir.path() + QStringLiteral("/file"));
    QCOMPARE(listFolderEntries(dir.path() + QStringLiteral("/file")), QStringList());
}

void FolderListingTest::heldListingServesEveryRefresh()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    touch(root + QStringLiteral("/first"));
    FolderListings listings;
    {
        const FolderListings::Hold outer(listings);
        QCOMPARE(listings.entries(root), QStringList{"first"});
        touch(root + QStringLiteral("/second"));
        {
            const FolderListings::Hold inner(listings);
        }
        // Still held by the outer hold: the second file comes with the next listing only.
        QCOMPARE(listings.entries(root), QStringList{"first"});
    }
    QCOMPARE(sorted(listings.entries(root)), (QStringList{"first", "second"}));
}

void FolderListingTest::unheldListingFollowsEveryChange_data()
{
    QTest::addColumn<FolderChange>("change");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("nothing") << FolderChange([](const QString&) {}) << QStringList{"Арагорн.txt", "Боромир.txt"};
    QTest::newRow("one added") << FolderChange([](const QString& root) { touch(root + QStringLiteral("/Гимли.txt")); })
                               << QStringList{"Арагорн.txt", "Боромир.txt", "Гимли.txt"};
    QTest::newRow("one removed") << FolderChange([](const QString& root) {
        QVERIFY(QFile::remove(root + QStringLiteral("/Боромир.txt")));
    }) << QStringList{"Арагорн.txt"};
    QTest::newRow("one renamed") << FolderChange([](const QString& root) {
        QVERIFY(QFile::rename(root + QStringLiteral("/Боромир.txt"), root + QStringLiteral("/Фарамир.txt")));
    }) << QStringList{"Арагорн.txt", "Фарамир.txt"};
    // Another folder in its place, whose time says nothing changed.
    QTest::newRow("folder replaced") << FolderChange([](const QString& root) {
        QVERIFY(QDir(root).removeRecursively());
        QVERIFY(QDir().mkpath(root));
        touch(root + QStringLiteral("/Гэндальф.txt"));
        ageFolder(root);
    }) << QStringList{"Гэндальф.txt"};
}

// Listed again outside a hold, a folder gives what it holds now, however long ago it last
// changed and however soon after the last listing it changes.
void FolderListingTest::unheldListingFollowsEveryChange()
{
    QFETCH(FolderChange, change);
    QFETCH(QStringList, listed);
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/soklan");
    QVERIFY(QDir().mkpath(root));
    touch(root + QStringLiteral("/Арагорн.txt"));
    touch(root + QStringLiteral("/Боромир.txt"));
    ageFolder(root);
    FolderListings listings;
    QCOMPARE(sorted(listings.entries(root)), (QStringList{"Арагорн.txt", "Боромир.txt"}));
    QCOMPARE(sorted(listings.entries(root)), (QStringList{"Арагорн.txt", "Боромир.txt"}));
    change(root);
    QCOMPARE(sorted(listings.entries(root)), listed);
}

// The sweep at start lists each folder once: our temporary files go (a folder of such a
// name stays), and the rest serves the next hold as the folder's listing.
void FolderListingTest::sweepRemovesOurTemporariesAndKeepsTheListing()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const QString absent = root + QStringLiteral("/absent");
    // Upper-case letters are not ours; a different name from ours, as Windows names ignore case.
    for (const char* name : {"Арагорн.txt", "~tevrin-a1b2c3d4.tmp", "~tevrin-B1B2C3D4.tmp"})
        touch(root + u'/' + QString::fromUtf8(name));
    QVERIFY(QDir(root).mkdir(QStringLiteral("~tevrin-folder00.tmp")));
    FolderListings listings;
    recoverInterruptedSaves({root, absent}, listings);
    QCOMPARE(sorted(listEveryFolderEntry(root)),
        (QStringList{"~tevrin-B1B2C3D4.tmp", "~tevrin-folder00.tmp", "Арагорн.txt"}));

    touch(root + QStringLiteral("/later"));
    {
        const FolderListings::Hold held(listings);
        QCOMPARE(sorted(listings.entries(root)), (QStringList{"~tevrin-B1B2C3D4.tmp", "Арагорн.txt"}));
        QCOMPARE(listings.entries(absent), QStringList());
    }
    // Once a hold has used it, or a listing was asked outside one, the folder is read again.
    QVERIFY(listings.entries(root).contains(QStringLiteral("later")));
    recoverInterruptedSaves({root}, listings);
    QVERIFY(listings.entries(root).contains(QStringLiteral("later")));
    touch(root + QStringLiteral("/latest"));
    const FolderListings::Hold held(listings);
    QVERIFY(listings.entries(root).contains(QStringLiteral("latest")));
}

TEVRIN_TEST_MAIN(FolderListingTest)
#include "test_folder_listing.moc"
