// The save journal found at start: a group cut short is put back, and a journal that is not
// ours (planted by a download, damaged, too big) changes nothing anywhere.
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include "core/FileReading.h"
#include "core/ProgramFolder.h"
#include "core/SafeWrite.h"
#include "core/SafeWriteCalls.h"
#include "core/SafeWriteJournal.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <map>

namespace {

using Snapshot = std::map<QString, QByteArray>;

const QByteArray Header = "tevrin-journal 1\n";
const QByteArray Trailer = "end\n";
const QString Leftover = QStringLiteral("~tevrin-left0ver.tmp");

QByteArray journal(const QByteArray& lines)
{
    return Header + lines + Trailer;
}

// A believable journal of exactly `size` bytes: `lines`, then removals of files that are not there.
QByteArray journalOfSize(const QByteArray& lines, qint64 size)
{
    const QByteArray filler = "D\tfiller.txt\t\t\n";
    QByteArray bytes = Header + lines;
    while (size - bytes.size() - Trailer.size() > 2 * filler.size())
        bytes += filler;
    const qint64 left = size - bytes.size() - Trailer.size();
    bytes += "D\t" + QByteArray(left - 9, 'f') + ".txt\t\t\n";
    return bytes + Trailer;
}

// A program folder one level below the test's folder, so names can climb out of a data folder
// by one level or two and find a file there; each folder of saves has a leftover temporary.
struct ProgramFiles {
    QTemporaryDir top;
    QString root = top.filePath(QStringLiteral("program"));
    QString nalogi = root + QStringLiteral("/nalogi");

    ProgramFiles()
    {
        for (const char* folder : {"soklan", "database", "nalogi", "zakazi"})
            QDir().mkpath(root + u'/' + QString::fromLatin1(folder));
        const std::map<QString, QByteArray> files = {{top.filePath("victim.txt"), "two levels up"},
            {root + "/victim.txt", "one level up"}, {root + "/log", "Arven\r\n\r\n"},
            {root + "/soklan/Arven.txt", "profile"}, {nalogi + "/kept.txt", "kept"}, {nalogi + "/other.txt", "other"},
            {nalogi + "/local-collection.txt", "collection"}, {root + u'/' + Leftover, "left"},
            {nalogi + u'/' + Leftover, "left"}};
        for (const auto& [path, bytes] : files)
            writeAll(path, bytes);
    }

    // Every file below the test's folder but our own: the temporaries and the journals.
    Snapshot snapshot() const
    {
        Snapshot files;
        QDirIterator it(top.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!isOwnTemporaryName(it.fileName()))
                files[QDir(top.path()).relativeFilePath(path)] = readAll(path);
        }
        return files;
    }

    QStringList journalsIn(const QString& folder) const
    {
        QStringList names = QDir(folder).entryList({SaveJournal::FileName + u'*'}, QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }

    bool leftoversSwept() const
    {
        return !QFileInfo::exists(root + u'/' + Leftover) && !QFileInfo::exists(nalogi + u'/' + Leftover);
    }

    QList<SetAsideJournal> recover() { return recoverInterruptedSaves(foldersOfSaves(ProgramFolder(root)), listings); }

    FolderListings listings;
};

QString describe(const Snapshot& files)
{
    QStringList lines;
    for (const auto& [name, bytes] : files)
        lines.append(name + QStringLiteral(" = ") + QString::fromUtf8(bytes.left(40)));
    return lines.join(u'\n');
}

} // namespace

class SaveJournalTest : public QObject {
    Q_OBJECT
private slots:
    void foreignJournalChangesNothing_data();
    void foreignJournalChangesNothing();
    void groupSaveGoesOnPastAPlantedJournal();
    void groupCutShortIsPutBack_data();
    void groupCutShortIsPutBack();
    void journalAtTheBoundIsFollowed();
};

void SaveJournalTest::foreignJournalChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray staged = "\t~tevrin-aaaaaaaa.tmp\t";
    QTest::newRow("back-slashed climb") << journal("R\t..\\victim.txt" + staged + "\n");
    QTest::newRow("back-slashed climb by two") << journal("R\t..\\..\\victim.txt" + staged + "\n");
    QTest::newRow("slashed climb") << journal("R\t../victim.txt" + staged + "\n");
    QTest::newRow("drive") << journal("R\tC:x" + staged + "\n");
    QTest::newRow("server share") << journal("R\t\\\\server\\x" + staged + "\n");
    QTest::newRow("the folder itself") << journal("R\t." + staged + Leftover.toUtf8() + "\n");
    QTest::newRow("absolute path") << QByteArray(); // filled in by the test: it needs the folder
    QTest::newRow("a data folder below a data folder") << journal("R\tsoklan/Arven.txt\tsoklan/~tevrin-aaaaaaaa.tmp\t\n");
    QTest::newRow("no staged name") << journal("R\tlocal-collection.txt\t\t\n");
    QTest::newRow("staged name not ours") << journal("R\tlocal-collection.txt\tx.tmp\t\n");
    QTest::newRow("backup name not ours") << journal("R\tkept.txt" + staged + "other.txt\n");
    QTest::newRow("backup is the journal") << journal("R\tkept.txt" + staged + "~tevrin.journal\n");
    QTest::newRow("unknown kind") << journal("X\tkept.txt" + staged + "\n");
    QTest::newRow("over the bound") << journalOfSize("R\tlocal-collection.txt" + staged + "\n", FileBounds::MiB + 1);
    QTest::newRow("no trailer") << Header + "R\tlocal-collection.txt" + staged + "\n";
}

// Not one file in the folder or above it changes; the journal is kept aside, whole, and told;
// the sweep of the temporaries still runs.
void SaveJournalTest::foreignJournalChangesNothing()
{
    QFETCH(QByteArray, bytes);
    ProgramFiles program;
    if (bytes.isEmpty())
        bytes = journal("R\t" + program.top.filePath("victim.txt").toUtf8() + "\t~tevrin-aaaaaaaa.tmp\t\n");
    QVERIFY(writeAll(SaveJournal::pathIn(program.nalogi), bytes));
    const Snapshot before = program.snapshot();

    const QList<SetAsideJournal> setAside = program.recover();
    QCOMPARE(describe(program.snapshot()), describe(before));
    const QStringList journals = program.journalsIn(program.nalogi);
    QCOMPARE(journals.size(), 1);
    QVERIFY2(SaveJournal::isSetAsideName(journals.front()), qPrintable(journals.front()));
    QCOMPARE(readAll(program.nalogi + u'/' + journals.front()), bytes);
    QCOMPARE(setAside.size(), 1);
    QCOMPARE(setAside.front().folder, program.nalogi);
    QCOMPARE(setAside.front().name, journals.front());
    QVERIFY(program.leftoversSwept());
    // Ours, so neither listed nor uploaded.
    const FolderListings::Hold held(program.listings);
    QCOMPARE(program.listings.entries(program.nalogi).filter(SaveJournal::FileName), QStringList());
    QCOMPARE(listFolderEntries(program.nalogi).filter(SaveJournal::FileName), QStringList());

    // The next start finds nothing more to tell.
    QCOMPARE(program.recover().size(), 0);
    QCOMPARE(program.journalsIn(program.nalogi), journals);
}

void SaveJournalTest::groupCutShortIsPutBack_data()
{
    QTest::addColumn<bool>("acrossFolders");
    QTest::newRow("in one folder") << false;
    QTest::newRow("across data folders, kept in the program's folder") << true;
}

// A journal as a group writes it, with the group's steps all done when the run ended: the
// start puts every file back and leaves nothing of the group behind.
void SaveJournalTest::groupCutShortIsPutBack()
{
    QFETCH(bool, acrossFolders);
    ProgramFiles program;
    const Snapshot before = program.snapshot();
    std::vector<FileGroup::Step> steps;
    const auto replace = [&](const QString& path, const QByteArray& bytes) {
        const QString backup =
            QFileInfo::exists(path) ? writeTemporary(path, readAll(path), WriteErrors::Stream) : QString();
        steps.push_back({FileGroup::Step::Replace, path, writeTemporary(path, bytes, WriteErrors::Stream), backup});
    };
    QString journalFolder = program.nalogi;
    if (acrossFolders) {
        // A nick change with the remembered sign-in.
        journalFolder = program.root;
        replace(program.root + "/soklan/Born.txt", "new profile");
        steps.push_back({FileGroup::Step::Remove, program.root + "/soklan/Arven.txt", QString(),
            writeTemporary(program.root + "/soklan/Arven.txt", "profile", WriteErrors::Stream)});
        replace(program.root + "/log", "Born\r\n\r\n");
    } else {
        replace(program.nalogi + "/kept.txt", "new kept");
        replace(program.nalogi + "/new.txt", "new");
    }
    SaveJournal::write(journalFolder, steps);
    for (const FileGroup::Step& step : steps)
        QCOMPARE(step.kind == FileGroup::Step::Replace ? SafeWriteCalls::replace(step.staged, step.target)
                                                       : SafeWriteCalls::remove(step.target),
            0);
    QVERIFY(program.snapshot() != before);

    QCOMPARE(program.recover().size(), 0);
    QCOMPARE(describe(program.snapshot()), describe(before));
    QCOMPARE(program.journalsIn(journalFolder), QStringList());
    QVERIFY(program.leftoversSwept());
    for (const FileGroup::Step& step : steps)
        QVERIFY2(!QFileInfo::exists(step.backup), qPrintable(step.backup));
}

// The bound is the journal's size itself: one of exactly 1 MiB is still followed, and takes
// away the file it says the group made.
void SaveJournalTest::journalAtTheBoundIsFollowed()
{
    ProgramFiles program;
    const QByteArray bytes = journalOfSize("R\tlocal-collection.txt\t~tevrin-aaaaaaaa.tmp\t\n", FileBounds::MiB);
    QCOMPARE(bytes.size(), FileBounds::MiB);
    QVERIFY(writeAll(SaveJournal::pathIn(program.nalogi), bytes));
    QCOMPARE(program.recover().size(), 0);
    QCOMPARE(program.journalsIn(program.nalogi), QStringList());
    QVERIFY(!QFileInfo::exists(program.nalogi + "/local-collection.txt"));
}

// A journal planted while the program runs does not stop the next group save in its folder.
void SaveJournalTest::groupSaveGoesOnPastAPlantedJournal()
{
    ProgramFiles program;
    QVERIFY(writeAll(SaveJournal::pathIn(program.nalogi), journal("R\t.\t~tevrin-aaaaaaaa.tmp\t\n")));
    const QString kept = program.nalogi + "/kept.txt";
    const QString other = program.nalogi + "/other.txt";
    QCOMPARE(failureOf([&] { replaceFiles({{kept, "new kept"}, {other, "new other"}}); }), QString());
    QCOMPARE(readAll(kept), QByteArray("new kept"));
    QCOMPARE(readAll(other), QByteArray("new other"));
    QCOMPARE(program.journalsIn(program.nalogi).size(), 1);
    QVERIFY(!QFileInfo::exists(SaveJournal::pathIn(program.nalogi)));
}

TEVRIN_TEST_MAIN(SaveJournalTest)
#include "test_save_journal.moc"
