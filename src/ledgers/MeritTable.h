#pragma once

#include "core/ProgramFolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>

// One row of the merit-point table as every copy of the program stores it: 216 bytes,
// the nick and the description as counted texts of 100 characters, the points a double.
struct MeritEntry {
    static constexpr int Size = 216;
    static constexpr int NickOffset = 0;
    static constexpr int PointsOffset = 104;
    static constexpr int DescriptionOffset = 112;
    static constexpr int TextCapacity = 100;

    QString nick;
    double points = 0.0;
    QString description;

    // The first 216 bytes of `record`; the gaps and the bytes after each text are ignored.
    static MeritEntry fromRecord(QByteArrayView record);
    // Texts cut to 100 characters; the gaps and the bytes after each text are zero.
    QByteArray toRecord() const;
};

struct MeritTableContent {
    std::vector<MeritEntry> entries;
    bool truncated = false; // bytes after the last whole record
};

QString meritTablePath(const ProgramFolder& folder);

MeritTableContent parseMeritTable(const QByteArray& bytes);
QByteArray formatMeritTable(const std::vector<MeritEntry>& entries);

// "Cannot open file ..." when it exists but cannot be read.
MeritTableContent readMeritTable(const QString& path);
// Whether reading the table at `path` would end in a failure, found by opening it without
// reading it: only a read error halfway escapes it.
bool meritTableReadFails(const QString& path);
// Replaces the file whole, or leaves the old one.
void writeMeritTable(const QString& path, const std::vector<MeritEntry>& entries);

// "2 (Алиса), 5 (Боб)": the grid rows of the entries whose points are no number (NaN, infinities),
// which no save could store again; empty when there are none.
QString rowsWithoutNumber(const std::vector<MeritEntry>& entries);

// The grid's cells: nick, points in the regional form, description.
QStringList meritRow(const MeritEntry& entry);
std::vector<QStringList> meritRows(const std::vector<MeritEntry>& entries);

// Rows 1 to last of the grid: rows with a nick become entries, in order; every row is
// converted before anything is returned, so a bad points cell fails with its conversion
// message, as a CellFailure at that cell, and nothing else happens.
std::vector<MeritEntry> meritEntriesFromRows(const std::vector<QStringList>& rows);
// The same from every row of the grid, the heading first.
std::vector<MeritEntry> meritEntriesFromGrid(const std::vector<QStringList>& rows);
