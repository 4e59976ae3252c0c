#include "support/TestMain.h"

#include "FtpTesting.h"

#include "merge/LineTableMerge.h"
#include "merge/MeritTableMerge.h"
#include "support/PyFtpServer.h"
#include "ui/AppContext.h"
#include "ui/StatusLabel.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

using Rows = std::vector<QStringList>;

QByteArray merit(const Rows& rows)
{
    return meritTableBytes(rows);
}

QByteArray crafts(const Rows& entries)
{
    return lineTableBytes(entries);
}

QByteArray news(const QStringList& lines)
{
    Rows entries;
    for (const QString& line : lines)
        entries.push_back({line});
    return newsBytes(entries);
}

QByteArray lines(const QStringList& values)
{
    QByteArray bytes;
    for (const QString& value : values)
        bytes += value.toUtf8() + "\r\n";
    return bytes;
}

// One shared table: where its buttons are and its files, as the server and the program hold them.
struct SharedTableCase {
    QString download;
    QString upload;
    bool inCatalogueEditor = false;
    QString label;
    QStringList names;
};

const QHash<QString, SharedTableCase>& tables()
{
    static const QHash<QString, SharedTableCase> all = {
        {QStringLiteral("merit"), {QStringLiteral("Button7"), QStringLiteral("Button14"), false, QStringLiteral("Label36"),
                                      {QStringLiteral("tableKP.txt")}}},
        {QStringLiteral("crafts"), {QStringLiteral("Button31"), QStringLiteral("Button32"), false,
                                       QStringLiteral("Label38"), {QStringLiteral("zakaz.txt")}}},
        {QStringLiteral("loans"), {QStringLiteral("Button37"), QStringLiteral("Button38"), false,
                                      QStringLiteral("Label39"), {QStringLiteral("zaym.txt")}}},
        {QStringLiteral("news"), {QStringLiteral("Button45"), QStringLiteral("Button46"), false, QStringLiteral("Label49"),
                                     {QStringLiteral("news.txt")}}},
        {QStringLiteral("catalogue"),
            {QStringLiteral("Button3"), QStringLiteral("Button4"), true, QStringLiteral("Label3"),
                {QStringLiteral("resi.txt"), QStringLiteral("kp.txt")}}},
    };
    return all;
}

QString remote(const QString& name)
{
    return QStringLiteral("/tevrin/database/") + name;
}

QString local(const QString& name)
{
    return QStringLiteral("\\database\\") + name;
}

// The server tells times to the second: the base is an hour old, so an upload within the test's
// second still shows as a change.
void ageOnServer(const PyFtpServer& server, const QString& remotePath)
{
    QFile file(server.path(remotePath));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
}

} // namespace


// Two copies of the program edit one shared table from the same download; the second upload
// merges the other's changes in instead of replacing them. Against a real server.
class FtpMergeTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void changesOfBothCopiesReachTheServer_data();
    void changesOfBothCopiesReachTheServer();

private:
    QWidget* windowOf(FtpProgram& program, const SharedTableCase& table) const
    {
        return table.inCatalogueEditor ? program.catalogueEditor() : nullptr;
    }
    std::optional<bool> press(FtpProgram& program, const SharedTableCase& table, bool upload)
    {
        return program.press(upload ? table.upload : table.download, windowOf(program, table));
    }

    std::unique_ptr<PyFtpServer> server;
    std::unique_ptr<FtpProgram> first;
    std::unique_ptr<FtpProgram> second;
};

void FtpMergeTest::init()
{
    server = std::make_unique<PyFtpServer>();
    QVERIFY2(server->isRunning(), qPrintable(server->startError()));
    server->makeLayout();
    first = std::make_unique<FtpProgram>();
    second = std::make_unique<FtpProgram>();
    first->startFor(server->port(), PyFtpServer::User, PyFtpServer::Password);
    second->startFor(server->port(), PyFtpServer::User, PyFtpServer::Password);
}

void FtpMergeTest::cleanup()
{
    first.reset();
    second.reset();
    server.reset();
}

void FtpMergeTest::changesOfBothCopiesReachTheServer_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QList<QByteArray>>("base");
    QTest::addColumn<QList<QByteArray>>("mine");
    QTest::addColumn<QList<QByteArray>>("theirs");
    QTest::addColumn<QList<QByteArray>>("merged");
    QTest::addColumn<QString>("status");

    const QStringList vasya{QStringLiteral("Вася"), QStringLiteral("0"), QString()};
    const QStringList petya{QStringLiteral("Петя"), QStringLiteral("0"), QString()};
    QTest::newRow("merit: each credits another member")
        << QStringLiteral("merit") << QList<QByteArray>{merit({vasya, petya})}
        << QList<QByteArray>{merit({{QStringLiteral("Вася"), QStringLiteral("10"), QString()}, petya})}
        << QList<QByteArray>{merit({vasya, {QStringLiteral("Петя"), QStringLiteral("5"), QString()}})}
        << QList<QByteArray>{merit({{QStringLiteral("Вася"), QStringLiteral("10"), QString()},
               {QStringLiteral("Петя"), QStringLiteral("5"), QString()}})}
        << QStringLiteral("Статус: объединено: 1 строка с сервера, 1 ваша");
    const QStringList first{QStringLiteral("Вася"), QStringLiteral("Меч"), QStringLiteral("1"),
        QStringLiteral("к пятнице")};
    const QStringList mineEntry{QStringLiteral("Петя"), QStringLiteral("Лук"), QStringLiteral("2"), QString()};
    const QStringList theirsEntry{QStringLiteral("Коля"), QStringLiteral("Щит"), QStringLiteral("1"), QString()};
    QTest::newRow("crafts: both add an order")
        << QStringLiteral("crafts") << QList<QByteArray>{crafts({first})} << QList<QByteArray>{crafts({first, mineEntry})}
        << QList<QByteArray>{crafts({first, theirsEntry})} << QList<QByteArray>{crafts({first, mineEntry, theirsEntry})}
        << QStringLiteral("Статус: объединено: 1 запись с сервера, 1 ваша");
    const QStringList loan{QStringLiteral("Вася"), QStringLiteral("100"), QStringLiteral("01.12.2026"),
        QStringLiteral("01.01.2027"), QString()};
    const QStringList loanMine{QStringLiteral("Петя"), QStringLiteral("50"), QStringLiteral("02.12.2026"),
        QStringLiteral("02.01.2027"), QString()};
    QTest::newRow("loans: one side adds, the other edits")
        << QStringLiteral("loans") << QList<QByteArray>{lineTableBytes({loan})}
        << QList<QByteArray>{lineTableBytes({loan, loanMine})}
        << QList<QByteArray>{lineTableBytes({{QStringLiteral("Вася"), QStringLiteral("100"), QStringLiteral("01.12.2026"),
               QStringLiteral("01.01.2027"), QStringLiteral("вернул")}})}
        << QList<QByteArray>{lineTableBytes({{QStringLiteral("Вася"), QStringLiteral("100"), QStringLiteral("01.12.2026"),
                                                 QStringLiteral("01.01.2027"), QStringLiteral("вернул")},
               loanMine})}
        << QStringLiteral("Статус: объединено: 1 запись с сервера, 1 ваша");
    QTest::newRow("news: both append")
        << QStringLiteral("news") << QList<QByteArray>{news({QStringLiteral("Сбор в субботу")})}
        << QList<QByteArray>{news({QStringLiteral("Сбор в субботу"), QStringLiteral("Осада в воскресенье")})}
        << QList<QByteArray>{news({QStringLiteral("Сбор в субботу"), QStringLiteral("Новый казначей")})}
        << QList<QByteArray>{news({QStringLiteral("Сбор в субботу"), QStringLiteral("Осада в воскресенье"),
               QStringLiteral("Новый казначей")})}
        << QStringLiteral("Статус: объединено: 1 запись с сервера, 1 ваша");
    QTest::newRow("catalogue: a new resource here, a new price there")
        << QStringLiteral("catalogue") << QList<QByteArray>{lines({"Adamant"}), lines({"70"})}
        << QList<QByteArray>{lines({"Adamant", "Mithril"}), lines({"70", "50"})}
        << QList<QByteArray>{lines({"Adamant"}), lines({"75"})}
        << QList<QByteArray>{lines({"Adamant", "Mithril"}), lines({"75", "50"})}
        << QStringLiteral("Статус: объединено: 1 строка с сервера, 1 ваша");
}

void FtpMergeTest::changesOfBothCopiesReachTheServer()
{
    QFETCH(QString, table);
    QFETCH(QList<QByteArray>, base);
    QFETCH(QList<QByteArray>, mine);
    QFETCH(QList<QByteArray>, theirs);
    QFETCH(QList<QByteArray>, merged);
    QFETCH(QString, status);
    const SharedTableCase& shared = tables()[table];
    for (qsizetype i = 0; i < shared.names.size(); ++i) {
        server->writeFile(remote(shared.names[i]), base[i]);
        ageOnServer(*server, remote(shared.names[i]));
    }
    QCOMPARE(press(*first, shared, false), std::optional<bool>(true));
    QCOMPARE(press(*second, shared, false), std::optional<bool>(true));
    for (qsizetype i = 0; i < shared.names.size(); ++i) {
        first->writeFile(local(shared.names[i]), mine[i]);
        second->writeFile(local(shared.names[i]), theirs[i]);
    }
    QCOMPARE(press(*second, shared, true), std::optional<bool>(true));

    QCOMPARE(press(*first, shared, true), std::optional<bool>(true));
    QVERIFY2(first->dialogs.boxes.isEmpty(), qPrintable(first->dialogs.messageTexts().join(u'|')));
    for (qsizetype i = 0; i < shared.names.size(); ++i) {
        QCOMPARE(server->readFile(remote(shared.names[i])), merged[i]);
        QCOMPARE(first->readFile(local(shared.names[i])), merged[i]);
    }
    QCOMPARE(first->labelText(shared.label, windowOf(*first, shared)), status);
    // The file the merge replaced is kept among the backups.
    QByteArray kept;
    for (const BackedUpFile& file : first->form1()->context().backups.files()) {
        QFile copy(file.copies.isEmpty() ? QString() : file.copies.last().path);
        if (file.name == shared.names.front() && copy.open(QIODevice::ReadOnly))
            kept = copy.readAll();
    }
    QCOMPARE(kept, mine.front());
    // The merged table is the server's now: the next upload from here merges nothing.
    QCOMPARE(press(*first, shared, true), std::optional<bool>(true));
    QVERIFY(first->dialogs.boxes.isEmpty());
    QCOMPARE(first->labelText(shared.label, windowOf(*first, shared)), StatusTexts::Free);
}

TEVRIN_TEST_MAIN(FtpMergeTest)
#include "test_ftp_merge.moc"
