#pragma once

#include "ftp/FtpClient.h"
#include "ftp/ServerNameProbe.h"

#include <QObject>

// One whole exchange with the server on the program's client: connect, the steps, close.
// It ends with exactly one finished(); a refusal, a broken connection or a Failure thrown by
// a step ends it there, and the connection is closed either way.
class FtpSequence : public QObject {
    Q_OBJECT
public:
    FtpSequence(FtpClient& client, FtpLogin login, QObject* parent);

    virtual void start() = 0;

    // Stops at once, between files or in the middle of one: the connection is closed, a file
    // under way is dropped, and finished() says so.
    void cancel();
    bool wasCancelled() const { return m_cancelled; }

signals:
    // A success may carry a message too: what the operation left out, told after its follow-up.
    void finished(bool ok, const QString& message);

protected:
    // The client's callback for the next step: it runs only while the sequence is on and the
    // request succeeded.
    FtpClient::Done then(std::function<void(const FtpResult&)> next);
    void runStep(const std::function<void()>& step);
    void connectThen(std::function<void()> next);
    // Like then(), but a refusal is handed to `next` as well; only a connection lost or silent
    // ends the sequence.
    FtpClient::Done thenEvenIfRefused(std::function<void(const FtpResult&)> next);
    // Stores, lists and removes a small file of a Cyrillic name in the root folder, then changes
    // to `folderAfter` (unless it is the root): `next` learns whether the name came back unchanged.
    void probeNameKeeping(const QString& folderAfter, const std::function<void(NameKeeping)>& next);

    void complete(const QString& notice = QString());
    void fail(const QString& message);
    bool isOver() const { return m_over; }
    // Closes every connection the sequence holds; the program's client unless it holds more.
    virtual void closeConnections() { m_client.close(); }
    // Runs after a failure or cancel has closed the connections, before finished().
    virtual void afterFailure() {}
    // Runs while the connection is still open, just before it is closed after success.
    virtual void beforeClose() {}
    // Runs when the server stopped answering, before the sequence ends.
    virtual void showSilence() {}

    FtpClient& m_client;
    FtpLogin m_login;

private:
    bool m_over = false;
    bool m_cancelled = false;
};
