// A server's name list, fetched by the real client from a scripted server on loopback, as names
// and as names with facts; every name then meets the one rule before it may become a local path.
#include "FuzzSupport.h"

#include "core/ProgramFolder.h"
#include "ftp/FtpClient.h"
#include "support/ScriptedFtpServer.h"

#include <QEventLoop>

namespace {

ScriptedFtpServer* server = nullptr;
FtpClient* client = nullptr;

// Runs one request of the client to its end.
FtpResult await(const std::function<void(FtpClient::Done)>& request)
{
    QEventLoop loop;
    FtpResult outcome;
    request([&](const FtpResult& result) {
        outcome = result;
        loop.quit();
    });
    loop.exec();
    return outcome;
}

void connectClient()
{
    const FtpResult login = await([](FtpClient::Done done) {
        FtpLogin login;
        login.host = QStringLiteral("127.0.0.1");
        login.port = server->port();
        login.user = QStringLiteral("u");
        login.password = QStringLiteral("p");
        client->connectAndLogin(login, done);
    });
    if (!login.ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startApplication();
    server = new ScriptedFtpServer;
    client = new FtpClient;
    connectClient();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!client->isConnected())
        connectClient();
    server->listing = fuzz::bytesOf(data, size);
    server->commands.clear();
    server->rawCommands.clear();
    server->factListing = server->listing;
    // The same bytes as a listing with facts: taken as a stream, within the bound of names.
    const FtpResult facts = await([](FtpClient::Done done) { client->listFileStates(done); });
    if (facts.ok && facts.folderStates)
        FUZZ_CHECK(facts.folderStates->size() <= client->limits().listingNames);
    const FtpResult listing = await([](FtpClient::Done done) { client->listNames(done); });
    if (!listing.ok)
        return 0;
    const ProgramFolder folder(fuzz::folder());
    for (const QString& name : listing.names) {
        const std::optional<QString> path = folder.fileIn(u"\\zakazi", name);
        if (path)
            FUZZ_CHECK(path->startsWith(folder.path(u"\\zakazi") + u'/') && !name.contains(u'/') && name != u"..");
    }
    return 0;
}
