#pragma once

#include <QString>
#include <QtGlobal>

// How long the client waits and how much it takes from a server before it gives up. Far above
// real use: the clan's files are a few kilobytes, its folders a few thousand names.
struct FtpLimits {
    // Every wait after the connection attempt: a reply, the data connection, the first byte,
    // the next bytes of a transfer.
    int waitMs = 30 * 1000;
    qint64 downloadBytes = 64ll * 1024 * 1024;
    qint64 listingBytes = 16ll * 1024 * 1024;
    qsizetype listingNames = 100000;
};

// "30 с", "0,5 с": how a wait is named in messages.
QString secondsText(int ms);
// "64 МБ", "16 КБ", "1000 байт".
QString sizeText(qint64 bytes);
