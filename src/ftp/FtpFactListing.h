#pragma once

#include "ftp/FtpClient.h"

#include <QHash>
#include <QIODevice>

// An "MLSD" body read as it arrives: each "type=file;size=12;modify=20260101120000; name" line
// is taken as soon as it is whole, so the listing itself is never held. Only the plain files'
// times and sizes are kept, and no more than `mostNames` of them.
class FtpFactListing : public QIODevice {
public:
    explicit FtpFactListing(qsizetype mostNames, QObject* parent = nullptr);

    // Takes what is left of an unfinished last line; the states gathered so far.
    QHash<QString, ServerFileState> takeStates();
    // More names than the bound were listed; those past it are not kept.
    bool overflowed() const { return m_overflowed; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void takeLine(QByteArrayView line);

    qsizetype m_mostNames;
    QByteArray m_partial;
    QHash<QString, ServerFileState> m_states;
    qsizetype m_names = 0;
    bool m_overflowed = false;
};

// The states of a whole body at once, as the stream above reads it.
QHash<QString, ServerFileState> folderStatesOf(QByteArrayView listing, qsizetype mostNames);
