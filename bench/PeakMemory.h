#pragma once

#include <QByteArray>
#include <QFile>

// The process's peak resident memory, and a reset of it (Linux: clear_refs "5"), so that a
// benchmark can report the peak that one step adds.
inline qint64 statusKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

inline void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Peak resident memory since the last reset above the resident memory now, in MiB.
class PeakMemoryProbe {
public:
    PeakMemoryProbe()
    {
        resetPeakMemory();
        m_start = statusKilobytes("VmRSS:");
    }
    double addedMiB() const { return double(statusKilobytes("VmHWM:") - m_start) / 1024.0; }

private:
    qint64 m_start = 0;
};
