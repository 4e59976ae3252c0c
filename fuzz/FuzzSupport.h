#pragma once

#include "core/Failure.h"
#include "core/Regional.h"
#include "tables/StringGridModel.h"

#include <QCoreApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include <fuzzer/FuzzedDataProvider.h>

// A property the reader must keep; a broken one is a finding like a sanitizer report.
#define FUZZ_CHECK(condition)                                                                                             \
    do {                                                                                                                  \
        if (!(condition)) {                                                                                               \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);                      \
            std::abort();                                                                                                 \
        }                                                                                                                 \
    } while (false)

namespace fuzz {

// The application the sockets need, made once, and fixed regional settings.
inline void startApplication()
{
    static int argc = 1;
    static char name[] = "tevrin-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    static FixedRegional regional(u',', QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22));
    Regional::install(&regional);
    (void)application;
}

// A folder in memory where it can be had, for readers that take a path.
inline const QString& folder()
{
    static QTemporaryDir* dir = new QTemporaryDir(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/tevrin-fuzz-XXXXXX")
                                                                            : QDir::tempPath() + "/tevrin-fuzz-XXXXXX");
    static const QString path = dir->path();
    return path;
}

inline QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = folder() + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The merit grid's rows below the heading, as the counting reads them.
inline std::span<const QStringList> bodyRows(const StringGridModel& grid)
{
    return std::span<const QStringList>(grid.allRows()).subspan(1);
}

// Whether any row below the heading names a member.
inline bool hasEntries(const StringGridModel& grid)
{
    for (const QStringList& row : bodyRows(grid))
        if (!row.value(0).isEmpty())
            return true;
    return false;
}

} // namespace fuzz
