#pragma once

#include <QStringList>

// The names a server lists for a folder download, sorted by the file-name rule before any of
// them becomes a path. "." and ".." are no entries and are dropped; any other name that breaks
// the rule is skipped and named to the user once.
struct ServerNames {
    QStringList files;
    QStringList skipped;
};

ServerNames sortServerNames(const QStringList& listed);

// The one message that names every skipped name.
QString skippedNamesText(const QStringList& skipped);
