#pragma once

#include "core/Failure.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

// Small helpers that tests share for files on disk and expected failures.
inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The message of the failure the action throws, or empty text when it throws none.
inline QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Failure& failure) {
        return failure.message();
    }
    return QString();
}

// The system's own descriptions of a missing file and of a refused one, as error boxes quote
// them (without the final full stop): Windows words them in the user's language.
QString missingFileText();
QString accessDeniedText();
