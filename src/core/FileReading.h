#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// Which texts a failed open reports: the stream one ("Cannot open file ...") or the numbered
// line-file ones ("File not found", "File access denied", ...).
enum class OpenErrors { Stream, LineFile };

// The most bytes each kind of file may hold. Every shared file can come from any member
// through the server, so a reader refuses a file far beyond real use before reading it,
// rather than letting it eat the memory or freeze the window.
namespace FileBounds {
constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;
constexpr qint64 LineFile = 16 * MiB;   // crafts, loans, imports, settings
constexpr qint64 LineList = 16 * MiB;   // the catalogue
constexpr qint64 MeritTable = 64 * MiB; // about 300,000 rows
// An order is shown whole in a text box, which lays a line out at about 0.6 s per MiB: kept
// far lower, so showing one stays quick, yet twice what the order form can write.
constexpr qint64 Order = 256 * KiB;
constexpr qint64 StaffSettings = 64 * KiB;
constexpr qint64 WindowPlacement = 64 * KiB; // window.ini: a few lines
}

// Opens the file for reading. A failure is thrown with the cause the open itself met,
// so a folder where the file should be is reported as such.
void openForReading(QFile& file, OpenErrors errors, QIODevice::OpenMode extraMode = {});

// What an open file holds, or nothing when that is more than `bound` bytes: never more than
// the bound is read, whatever size the file claims.
std::optional<QByteArray> readAtMost(QFile& file, qint64 bound);

// The whole file, refused with the size message when it holds more than `bound` bytes.
QByteArray readWholeFile(const QString& path, OpenErrors errors, qint64 bound);

// Refuses a file larger than `bound`; for handlers that must not empty the screen first.
void refuseOversizedFile(const QString& path, qint64 bound);

// The tab-separated fields of each line of a small file of this copy's own ("FTP-state.txt"),
// its CR LF or LF line ends dropped. A file that is missing, unreadable or beyond `bound` gives
// no lines: what it kept is then learned again and the next save writes it anew.
QList<QList<QByteArray>> fieldsOfOwnFile(const QString& path, qint64 bound);
// Whether a text can stand as one field of such a file: no tab, line break or NUL in it.
bool isStorableField(const QString& text);
