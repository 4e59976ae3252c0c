/*
 * Builds the server's folder tree over one connection, each step started by the reply to the one
 * before. The root is entered before its contents are listed, and that listing decides which
 * folders are made. A probe of name keeping comes last and can still fail the setup.
 */
#include "ftp/ServerSetup.h"

#include "core/ServerNames.h"

const QString ServerSetup::RootName = QStringLiteral("tevrin");
const QStringList ServerSetup::FolderNames = {QStringLiteral("database"), QStringLiteral("nalogi"),
    QStringLiteral("soklan"), QStringLiteral("zakazi")};

ServerSetup::ServerSetup(FtpClient& client, FtpLogin login, std::function<void()> announceSuccess, QObject* parent)
    : FtpSequence(client, std::move(login), parent), m_announceSuccess(std::move(announceSuccess))
{}

void ServerSetup::start()
{
    connectThen([this] {
        m_client.listNames(then([this](const FtpResult& top) {
            const auto enterRoot = [this] {
                m_client.changeFolder(QStringLiteral("/") + RootName, then([this](const FtpResult&) {
                    m_client.listNames(then([this](const FtpResult& inside) {
                        m_existing = inside.names;
                        makeMissing(0);
                    }));
                }));
            };
            // Whole lines, case-sensitive: a listing with paths in front does not match.
            if (top.names.contains(RootName))
                return enterRoot();
            // The callback holds its own copy of enterRoot, as the local one is gone once this
            // handler returns.
            m_client.makeFolder(RootName, then([enterRoot](const FtpResult&) { enterRoot(); }));
        }));
    });
}

void ServerSetup::makeMissing(qsizetype index)
{
    // With only "nalogi" present, index 0 is made, 1 is skipped, then 2 and 3 are made.
    while (index < FolderNames.size() && m_existing.contains(FolderNames[index]))
        ++index;
    if (index == FolderNames.size())
        return probeNameKeeping(QStringLiteral("/") + RootName, [this](NameKeeping keeping) {
            // Unknown passes like Kept; the folders already made stay even when this fails.
            if (keeping == NameKeeping::Changed)
                return fail(ServerNameTexts::ChangedByServer);
            complete();
        });
    m_client.makeFolder(FolderNames[index], then([this, index](const FtpResult&) { makeMissing(index + 1); }));
}

void ServerSetup::beforeClose()
{
    m_announceSuccess();
}
