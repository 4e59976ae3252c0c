/*
 * Gives a derived test two FtpProgram instances logged in to one PyFtpServer under the same user;
 * the test calls startCopies before touching the members and stopCopies when done.
 */
#pragma once

#include "FtpTesting.h"

#include "support/PyFtpServer.h"

#include <QObject>

#include <memory>

// Two copies of the program on one real server, as two moderators work.
class TwoCopiesTest : public QObject {
protected:
    void startCopies()
    {
        server = std::make_unique<PyFtpServer>();
        QVERIFY2(server->isRunning(), qPrintable(server->startError()));
        server->makeLayout();
        first = std::make_unique<FtpProgram>();
        second = std::make_unique<FtpProgram>();
        first->startFor(server->port(), PyFtpServer::User, PyFtpServer::Password);
        second->startFor(server->port(), PyFtpServer::User, PyFtpServer::Password);
    }
    void stopCopies()
    {
        // Both programs go before the server they are connected to.
        first.reset();
        second.reset();
        server.reset();
    }

    std::unique_ptr<PyFtpServer> server;
    std::unique_ptr<FtpProgram> first;
    std::unique_ptr<FtpProgram> second;
};
