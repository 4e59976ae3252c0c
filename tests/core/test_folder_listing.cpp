#include "support/TestMain.h"

#include "core/ProgramFolder.h"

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

TEVRIN_TEST_MAIN(FolderListingTest)
#include "test_folder_listing.moc"
