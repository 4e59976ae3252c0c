#pragma once

#include "ftp/FtpClient.h"

#include <QList>
#include <QObject>

// The connections one operation moves its files over: the program's own client, logged in
// and in the folder, and for a folder operation extra ones, each opened exactly as that one
// (greeting, USER, PASS, TYPE, SYST, CWD). A server that will not take an extra connection (a
// 421 greeting, a refused login, a refused TCP connection) is no error: the operation goes
// on with the connections it got.
class FtpConnectionPool : public QObject {
    Q_OBJECT
public:
    FtpConnectionPool(FtpClient& first, FtpLogin login, QString folder, QObject* parent);
    ~FtpConnectionPool() override;

    // Opens `count` connections beside the first; each one that reaches the folder is ready().
    void openMore(int count);

    int opening() const { return m_opening; }
    int refused() const { return m_refused; }
    // The connections that reached the folder, the first included, whether or not since lost.
    int opened() const { return m_opened; }
    // Whether a connection other than `lane` is still usable or on its way.
    bool othersLeft(const FtpClient* lane) const;
    // A connection the server dropped: closed and never used again.
    void drop(FtpClient* lane);
    void closeAll();

signals:
    void ready(FtpClient* lane);
    // An extra connection was refused; the operation may now have none left to wait for.
    void refusedOne();

private:
    void openOne();

    FtpClient& m_first;
    FtpLogin m_login;
    QString m_folder;
    QList<FtpClient*> m_extra;
    QList<const FtpClient*> m_lost;
    int m_opening = 0;
    int m_refused = 0;
    int m_opened = 1;
    bool m_closed = false;
};
