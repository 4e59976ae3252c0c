#pragma once

#include "core/CredentialStore.h"
#include "core/ProgramState.h"
#include "ftp/view/FtpExchange.h"
#include "ftp/ServerNameProbe.h"
#include "ftp/TransferTable.h"
#include "support/PyFtpServer.h"
#include "support/view/TestProgram.h"
#include "ui/AppContext.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <optional>

// "MDTM", "SIZE" and a folder download's "MLSD": the read-only questions about files that the
// transfers add, left out where a test pins the dialogue of something else.
inline bool isFileStateQuery(const QString& line)
{
    return line.startsWith(QStringLiteral("MDTM ")) || line.startsWith(QStringLiteral("SIZE "))
           || line == QStringLiteral("MLSD");
}

// "AUTH TLS" before the login, "PBSZ 0" and "PROT P" after it: what protecting a connection adds
// (and "AUTH TLS" alone where the server has no TLS and the program asked all the same).
inline bool isProtectionCommand(const QString& line)
{
    return line == QStringLiteral("AUTH TLS") || line == QStringLiteral("PBSZ 0") || line == QStringLiteral("PROT P");
}

inline QStringList withoutProtection(QStringList commands)
{
    commands.removeIf(isProtectionCommand);
    return commands;
}

// A global table for the tests that run the same against a server in clear and under TLS.
inline void addProtectionRows()
{
    QTest::addColumn<bool>("tls");
    QTest::newRow("plain") << false;
    QTest::newRow("tls") << true;
}

// The row's test server: TLS_FTPHandler with TLS required on both connections for "tls".
inline PyFtpServer::Options inProtectionRow(PyFtpServer::Options options = {})
{
    QFETCH_GLOBAL(bool, tls);
    options.tls = tls;
    return options;
}

// Under TLS every operation that logs in tells so once it has: "Статус: соединение защищено"
// follows each "Статус: соединяюсь...".
inline QStringList asShownInRow(QStringList statuses)
{
    QFETCH_GLOBAL(bool, tls);
    if (!tls)
        return statuses;
    for (qsizetype i = statuses.size() - 1; i >= 0; --i)
        if (statuses[i] == FtpStatus::Connecting)
            statuses.insert(i + 1, FtpStatus::Protected);
    return statuses;
}

// The name probe's own commands in the root folder: its file stored there and removed.
inline bool isNameProbeCommand(const QString& line)
{
    return line == QStringLiteral("STOR ") + ServerNameProbe::FileName
           || line == QStringLiteral("DELE ") + ServerNameProbe::FileName;
}

// The whole program with its FTP settings pointing at a test server on loopback, at the
// moderator level, recording every status text it shows.
class FtpProgram : public TestProgram {
public:
    void startFor(quint16 port, const QString& user, const QString& password, bool withFolders = true)
    {
        if (withFolders)
            makeFolders();
        QByteArray lines = settingsLines;
        if (tls) {
            // The test server's certificate trusted already, as after the first question.
            lines += "encryption required\r\n";
            writeFile(QStringLiteral("\\FTP-certificates.txt"),
                user.toUtf8() + "@127.0.0.1\t" + PyFtpServer::fingerprint(certificate).toLatin1() + "\r\n");
        }
        writeFile(QStringLiteral("\\FTP.txt"), "127.0.0.1\r\n" + user.toUtf8() + "\r\n\r\n" + lines);
        credentials.secrets.insert(credentialKey(folder.path(), QStringLiteral("ftp-password")), password);
        start();
        QVERIFY2(dialogs.boxes.isEmpty(), qPrintable(dialogs.messageTexts().join(u'|')));
        attach(port);
    }

    // After a (re)start: the test port, the moderator's buttons and the status log.
    void attach(quint16 port)
    {
        exchange()->setPort(port);
        form1()->context().state.accessLevel = AccessLevels::Moderator;
        form1()->ApplyAccessLevel(AccessLevels::Moderator);
        statuses.clear();
        QObject::connect(exchange(), &FtpExchange::statusShown, exchange(),
            [this](const QString& label, const QString& text) { statuses.append(label + u' ' + text); });
    }

    FtpExchange* exchange() const { return form1()->ftp; }
    // As after an update from a version that kept no bases, or when they were lost.
    void dropBases() const { QDir(folder.filePath(QStringLiteral("FTP-base"))).removeRecursively(); }
    QWidget* catalogueEditor() const { return find<QWidget>(QStringLiteral("TForm4")); }

    QString labelText(const QString& name, QWidget* window = nullptr) const
    {
        QLabel* label = window ? findIn<QLabel>(window, name) : find<QLabel>(name);
        return label ? label->text() : QStringLiteral("<no label>");
    }

    // Presses an FTP button and waits for its exchange to end; nothing when none started.
    std::optional<bool> press(const QString& button, QWidget* window = nullptr)
    {
        QSignalSpy finished(exchange(), &FtpExchange::finished);
        clickIn(window ? window : form1(), button);
        if (!exchange()->isRunning() && finished.isEmpty())
            return std::nullopt;
        if (finished.isEmpty() && !finished.wait(30000))
            return std::nullopt;
        return finished.first().first().toBool();
    }

    // The status texts shown on one label, in order.
    QStringList statusesOf(const QString& label) const
    {
        QStringList texts;
        for (const QString& line : statuses) {
            if (line.startsWith(label + u' '))
                texts.append(line.mid(label.size() + 1));
        }
        return texts;
    }

    QStringList errorTexts() const
    {
        QStringList texts;
        for (const RecordingDialogs::Box& box : dialogs.boxes) {
            if (box.kind == RecordingDialogs::Kind::Message && box.icon == BoxIcon::Error)
                texts.append(box.text);
        }
        return texts;
    }

    QStringList statuses;
    QByteArray settingsLines; // after the three of the settings file, such as "connections 1\r\n"
    bool tls = false;         // "Только с шифрованием", the test certificate trusted
    int certificate = 0;

    // Under TLS when the row of a global protection table says so.
    void followProtectionRow()
    {
        QFETCH_GLOBAL(bool, tls);
        this->tls = tls;
    }
};
