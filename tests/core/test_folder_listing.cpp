#include "support/TestMain.h"

#include "core/ProgramFolder.h"
#include "core/SafeWriteJournal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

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

} // namespace

class FolderListingTest : public QObject {
    Q_OBJECT
private slots:
    void everyEntryButTheDots();
    void missingFolderListsNothing();
    void heldListingServesEveryRefresh();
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
