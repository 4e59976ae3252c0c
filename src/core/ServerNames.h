#pragma once

#include <QStringList>

// The names a server lists for a folder download, sorted before any of them becomes a path.
// "." and ".." are no entries and are dropped, and so is a name listed again. Skipped and named
// to the user once: names that break the file-name rule, the program's own names, names the
// server re-encoded, and every name after the first that differs from it only by letter case
// (on Windows they are one file). From a server known to change names beyond ASCII, every such
// name is skipped too: it is not the one any copy stored.
struct ServerNames {
    QStringList files;
    QStringList skipped;
    QStringList reencoded;       // those of `skipped` that looksReencodedByServer()
    QStringList caseTwins;       // those of `skipped` that differ from one of `files` only by letter case
    QStringList changedByServer; // those of `skipped` beyond ASCII, from a server that changes such names
};

ServerNames sortServerNames(const QStringList& listed, bool serverChangesNames = false);

// Only such a name can suffer from a server that changes names.
bool isBeyondAscii(QStringView name);

// A server that keeps names in UTF-8 stores a name it could not read with U+FFFD in it, and
// lists that as the bytes EF BF BD, which code page 1251 shows as "пїЅ".
bool looksReencodedByServer(QStringView name);

// What isOwnTemporaryName knows (the save journal, the temporaries), in any letter case: a file
// of that name from the server would take their place on Windows, and one sent to it would
// reach every other copy of the program.
bool isProgramOwnName(QStringView name);

namespace ServerNameTexts {
inline const QString OwnNames = QStringLiteral("Служебные файлы программы с сервера не загружаются.");
inline const QString CaseTwins = QStringLiteral(
    "Имена, отличающиеся от загруженных только регистром букв, в Windows называют тот же файл: загружено первое из них.");
inline const QString Reencoded = QStringLiteral("Сервер FTP хранит имена в кодировке UTF-8 и заменил в них "
                                                "непрочитанные буквы знаками «пїЅ»: настоящие имена этих файлов утеряны.");
// Of a server that proved to change a Cyrillic name: what it does and what to set on it.
inline const QString ChangedByServer = QStringLiteral(
    "Сервер FTP меняет русские имена файлов: он хранит имена в кодировке UTF-8, а программа передаёт их в "
    "кодировке Windows-1251, как все её копии. Файлы с русскими именами (профили соклановцев, сборы, заказы) "
    "на таком сервере искажаются. В настройках сервера FTP отключите UTF-8 для имён файлов (принудительный "
    "UTF-8, «OPTS UTF8», «utf8 filenames») или выберите для имён кодировку Windows-1251 (cp1251).");
}

// The one message that names every skipped name, with a sentence for each reason beyond the
// rule; a server that changes names is told what to set once, which says all the re-encoding
// sentence would. Names skipped earlier by the caller come first, with no sentence of theirs.
QString skippedNamesText(const ServerNames& names, const QStringList& skippedBefore = {});
