/*
 * Checks how names listed by an FTP server are divided into those to fetch and those to skip, and
 * how the skipped ones are told to the user. sortServerNames does the dividing and records reasons
 * beside the skipped list; skippedNamesText turns its result into one message. The predicates for
 * re-encoded names and for the program's own names are also tested alone. The last test goes the
 * other way, from local names to the server, and expects planTransfer to report the program's own
 * names as an error.
 */
#include "support/TestMain.h"

#include "core/ServerNames.h"
#include "ftp/TransferTable.h"


// Qt Test runs a slot once for each row its _data twin adds. The two slots without such a twin
// build their own listing and run once.
class ServerNamesTest : public QObject {
    Q_OBJECT
private slots:
    void sort_data();
    void sort();
    void reencodedLook_data();
    void reencodedLook();
    void ownNames_data();
    void ownNames();
    void textNamesEachOnceWithOneSentencePerReason_data();
    void textNamesEachOnceWithOneSentencePerReason();
    void serverChangingNamesSkipsEveryNameBeyondAscii();
    void manyNamesStayFast();
    void ownNamesAreNeverSent_data();
    void ownNamesAreNeverSent();
};

// The three characters code page 1251 makes of the bytes EF BF BD, U+FFFD in UTF-8.
const QString Reencoded = QStringLiteral("пїЅ");

// In these rows skipped holds every refused name in the order listed, whatever the reason;
// reencoded and caseTwins repeat the ones refused for that reason. A name that breaks a file name
// rule, or is one of the program's own, stands in skipped alone.
void ServerNamesTest::sort_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("skipped");
    QTest::addColumn<QStringList>("reencoded");
    QTest::addColumn<QStringList>("caseTwins");
    // The dot entries end up in no list at all, so the user is never told of them. CON is a device
    // name on Windows even with an extension, so CON.txt is refused.
    QTest::newRow("dot entries dropped, rule breakers skipped")
        << QStringList{".", "..", "a.txt", "CON.txt", "b.txt"} << QStringList{"a.txt", "b.txt"} << QStringList{"CON.txt"}
        << QStringList() << QStringList();
    QTest::newRow("the save journal") << QStringList{"a.txt", "~tevrin.journal"} << QStringList{"a.txt"}
                                      << QStringList{"~tevrin.journal"} << QStringList() << QStringList();
    // Windows would put these in the place of the program's own files.
    QTest::newRow("the save journal in capitals") << QStringList{"~TEVRIN.Journal"} << QStringList()
                                                  << QStringList{"~TEVRIN.Journal"} << QStringList() << QStringList();
    // These two differ only in case, yet neither counts as a case twin: the test for own names
    // decides first.
    QTest::newRow("save temporaries in any case")
        << QStringList{"~tevrin-ab12cd34.tmp", "~Tevrin-AB12CD34.TMP"} << QStringList()
        << QStringList{"~tevrin-ab12cd34.tmp", "~Tevrin-AB12CD34.TMP"} << QStringList() << QStringList();
    // Backups live under the program folder's own "backup", which no download reaches.
    QTest::newRow("names like ours but data")
        << QStringList{"~tevrin.txt", "~tevrin-ab12cd34.txt", "kept.txt", "backup", "20240512-101500-000.bak"}
        << QStringList{"~tevrin.txt", "~tevrin-ab12cd34.txt", "kept.txt", "backup", "20240512-101500-000.bak"}
        << QStringList() << QStringList() << QStringList();
    // The first spelling claims the folded name, and later spellings are refused. Here Case.txt
    // claims it, so case.txt and CASE.TXT are both skipped; fetched to a file system that ignores
    // case, they would land on the same file.
    QTest::newRow("case twins: the first is fetched")
        << QStringList{"Case.txt", "b.txt", "case.txt", "CASE.TXT"} << QStringList{"Case.txt", "b.txt"}
        << QStringList{"case.txt", "CASE.TXT"} << QStringList() << QStringList{"case.txt", "CASE.TXT"};
    // Folding must reach beyond ASCII, and beyond the basic Russian range to ё and ї, or these
    // pairs would pass as different names.
    QTest::newRow("cyrillic case twins") << QStringList{"Вася.txt", "ВАСЯ.txt", "ёж.txt", "ЁЖ.TXT", "їжак", "ЇЖАК"}
                                         << QStringList{"Вася.txt", "ёж.txt", "їжак"}
                                         << QStringList{"ВАСЯ.txt", "ЁЖ.TXT", "ЇЖАК"} << QStringList()
                                         << QStringList{"ВАСЯ.txt", "ЁЖ.TXT", "ЇЖАК"};
    QTest::newRow("a skipped name takes no place from its twin")
        << QStringList{"~TEVRIN.JOURNAL", "Сбор.txt", "сбор.txt"} << QStringList{"Сбор.txt"}
        << QStringList{"~TEVRIN.JOURNAL", "сбор.txt"} << QStringList() << QStringList{"сбор.txt"};
    // An exact repeat is not a twin. The second a.txt vanishes without a word, and CON is named
    // once though listed twice.
    QTest::newRow("a name listed twice is fetched once, named never")
        << QStringList{"a.txt", "a.txt", "CON", "CON"} << QStringList{"a.txt"} << QStringList{"CON"} << QStringList()
        << QStringList();
    // The sequence counts wherever it stands: inside a longer name, twice in a row, or as the
    // whole name.
    QTest::newRow("names the server stored as UTF-8")
        << QStringList{"Сбор " + Reencoded + Reencoded + ".txt", "ok.txt", Reencoded} << QStringList{"ok.txt"}
        << QStringList{"Сбор " + Reencoded + Reencoded + ".txt", Reencoded}
        << QStringList{"Сбор " + Reencoded + Reencoded + ".txt", Reencoded} << QStringList();
}

void ServerNamesTest::sort()
{
    QFETCH(QStringList, listed);
    QFETCH(QStringList, files);
    QFETCH(QStringList, skipped);
    QFETCH(QStringList, reencoded);
    QFETCH(QStringList, caseTwins);
    // Without the second argument names beyond ASCII may be fetched, as the Cyrillic rows expect.
    const ServerNames names = sortServerNames(listed);
    QCOMPARE(names.files, files);
    QCOMPARE(names.skipped, skipped);
    QCOMPARE(names.reencoded, reencoded);
    QCOMPARE(names.caseTwins, caseTwins);
}

void ServerNamesTest::reencodedLook_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("reencoded");
    QTest::newRow("the whole sequence") << "Вас" + Reencoded + ".txt" << true;
    QTest::newRow("the sequence alone") << Reencoded << true;
    // The sequence must be complete and unbroken, since its first two characters are ordinary
    // letters that a real name may hold.
    QTest::newRow("part of it") << "пї.txt" << false;
    QTest::newRow("its letters apart") << "пaїЅ.txt" << false;
    // Unlike the tests for own names and twins, this one minds case.
    QTest::newRow("in capitals, which no server makes") << "ПЇЅ.txt" << false;
    QTest::newRow("plain") << "Вася.txt" << false;
}

void ServerNamesTest::reencodedLook()
{
    QFETCH(QString, name);
    QFETCH(bool, reencoded);
    QCOMPARE(looksReencodedByServer(name), reencoded);
}

void ServerNamesTest::ownNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("own");
    QTest::newRow("journal") << "~tevrin.journal" << true;
    QTest::newRow("journal in capitals") << "~TEVRIN.JOURNAL" << true;
    QTest::newRow("temporary in capitals") << "~TEVRIN-0A1B2C3D.TMP" << true;
    QTest::newRow("journal set aside, in capitals") << "~TEVRIN.JOURNAL.REFUSED-20240512-101500" << true;
    // Exactly eight characters stand between the dash and .tmp: 0a1b2c3d is ours, 0a1b2c3de with
    // nine is not.
    QTest::newRow("temporary with a letter too many") << "~tevrin-0a1b2c3de.tmp" << false;
    QTest::newRow("kept.txt is a collection") << "kept.txt" << false;
}

void ServerNamesTest::ownNames()
{
    QFETCH(QString, name);
    QFETCH(bool, own);
    QCOMPARE(isProgramOwnName(name), own);
}

void ServerNamesTest::textNamesEachOnceWithOneSentencePerReason_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("skippedBefore"); // by the caller, for reasons of its own
    QTest::addColumn<QString>("text");
    // Only the quoted names replace %1; sentences for particular reasons are appended after this
    // text.
    const QString head = QStringLiteral("Сервер FTP прислал имена, которые не могут быть именами файлов в папке "
                                        "программы: %1. Эти файлы не загружены, остальные загружены.");
    QTest::newRow("rule breakers alone") << QStringList{"a.txt", "CON", "b:c"} << QStringList()
                                         << head.arg("«CON», «b:c»");
    // Names keep the listing's order, while the sentences have a fixed one: own names, case twins,
    // re-encoding. Two own names and two twins still give one sentence each, CON adds none, and
    // Case.txt is missing because it is fetched.
    QTest::newRow("every reason") << QStringList{"CON", "Case.txt", "case.txt", "~tevrin.journal", Reencoded + ".txt",
        "CASE.txt", "~tevrin-ab12cd34.tmp"}
                                  << QStringList()
                                  << head.arg("«CON», «case.txt», «~tevrin.journal», «" + Reencoded
                                              + ".txt», «CASE.txt», «~tevrin-ab12cd34.tmp»")
                                         + " " + ServerNameTexts::OwnNames + " " + ServerNameTexts::CaseTwins + " "
                                         + ServerNameTexts::Reencoded;
    QTest::newRow("twins alone") << QStringList{"Вася.txt", "ВАСЯ.txt"} << QStringList()
                                 << head.arg("«ВАСЯ.txt»") + " " + ServerNameTexts::CaseTwins;
    // A plain name the caller left out is no case twin.
    QTest::newRow("names skipped by the caller")
        << QStringList{"CON"} << QStringList{"Р’Р°СЃСЏ.txt"} << head.arg("«Р’Р°СЃСЏ.txt», «CON»");
}

void ServerNamesTest::textNamesEachOnceWithOneSentencePerReason()
{
    QFETCH(QStringList, listed);
    QFETCH(QStringList, skippedBefore);
    QFETCH(QString, text);
    const ServerNames names = sortServerNames(listed);
    // Names the caller skipped come before those found here, and they bring no sentence of their
    // own.
    QCOMPARE(skippedNamesText(names, skippedBefore), text);
}

// From a server that changes names, no name beyond ASCII is any copy's; the message says once
// what to set on the server, which says all the re-encoding sentence would.
void ServerNamesTest::serverChangingNamesSkipsEveryNameBeyondAscii()
{
    // One name for each outcome: ok.txt is fetched, the two beyond ASCII are skipped as changed by
    // the server, and CON is skipped for its own fault, so it is missing from changedByServer.
    const QStringList listed{"ok.txt", "Вася.txt", Reencoded + ".txt", "CON"};
    const ServerNames names = sortServerNames(listed, true);
    QCOMPARE(names.files, QStringList{"ok.txt"});
    QCOMPARE(names.skipped, (QStringList{"Вася.txt", Reencoded + ".txt", "CON"}));
    QCOMPARE(names.changedByServer, (QStringList{"Вася.txt", Reencoded + ".txt"}));
    const QString text = skippedNamesText(names);
    QVERIFY2(text.endsWith(QStringLiteral("\n\n") + ServerNameTexts::ChangedByServer), qPrintable(text));
    QVERIFY(!text.contains(ServerNameTexts::Reencoded));
    // The same listing without the flag: Вася.txt is fetched again, while the re-encoded name and
    // CON stay out.
    QCOMPARE(sortServerNames(listed).files, (QStringList{"ok.txt", "Вася.txt"}));
}

void ServerNamesTest::manyNamesStayFast()
{
    // A pairwise comparison of so many names takes minutes, past the test's time limit; a hash
    // of folded names, a blink.
    QStringList listed;
    // Each round adds a name and its twin in capitals, so half of the 100,000 names must be
    // skipped. Comparing all of them in pairs would take about five billion comparisons.
    for (int i = 0; i < 50000; ++i) {
        listed.append(QStringLiteral("Профиль %1.txt").arg(i));
        listed.append(QStringLiteral("ПРОФИЛЬ %1.TXT").arg(i));
    }
    const ServerNames names = sortServerNames(listed);
    QCOMPARE(names.files.size(), 50000);
    QCOMPARE(names.skipped.size(), 50000);
    // The last round's first spelling must come last, which shows that the listing's order
    // survives the hashing.
    QCOMPARE(names.files.last(), QStringLiteral("Профиль 49999.txt"));
}

void ServerNamesTest::ownNamesAreNeverSent_data()
{
    QTest::addColumn<Transfer>("transfer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    // The collection's name is typed; an order's comes from a list a user can fill.
    QTest::newRow("typed collection") << Transfer::CollectionUpload << "Сбор 01.txt" << false;
    QTest::newRow("typed journal") << Transfer::CollectionUpload << "~tevrin.journal" << true;
    QTest::newRow("typed temporary in capitals") << Transfer::CollectionUpload << "~TEVRIN-AB12CD34.TMP" << true;
    // The list also holds a.txt, so one bad name among good ones is enough to give the whole plan
    // an error.
    QTest::newRow("every collection, one of them ours") << Transfer::CollectionsUpload << "~tevrin.journal" << true;
    QTest::newRow("order upload") << Transfer::OrderUpload << "~tevrin-ab12cd34.tmp" << true;
    QTest::newRow("order delete, which deletes the local file too") << Transfer::OrderDelete << "~tevrin.journal" << true;
    QTest::newRow("every order") << Transfer::OrdersUpload << "Заказ.txt" << false;
}

void ServerNamesTest::ownNamesAreNeverSent()
{
    QFETCH(Transfer, transfer);
    QFETCH(QString, name);
    QFETCH(bool, refused);
    // The name goes into every source, so it reaches the plan whichever one the transfer reads:
    // the typed text, the list of collections, or the selected order at index 0.
    TransferSources sources;
    sources.taxComboText = name;
    sources.taxComboItems = QStringList{"a.txt", name};
    sources.orderItems = QStringList{name};
    sources.selectedOrder = 0;
    const TransferPlan plan = planTransfer(transferOperation(transfer), sources);
    // An empty plan would have no name to complain about and could pass the harmless rows for
    // nothing. The refused rows need a file here too, so a filled list doesn't mean the plan may
    // run; nameError tells that.
    QVERIFY(plan.files.size() >= 1);
    if (refused)
        QVERIFY2(plan.nameError.contains("«" + name + "»"), qPrintable(plan.nameError));
    else
        QCOMPARE(plan.nameError, QString());
}

TEVRIN_TEST_MAIN(ServerNamesTest)
#include "test_server_names.moc"
