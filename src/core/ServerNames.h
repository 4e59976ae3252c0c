#pragma once

#include <QStringList>

// The names a server lists for a folder download, sorted before any of them becomes a path.
// "." and ".." are no entries and are dropped, and so is a name listed again. Skipped and named
// to the user once: names that break the file-name rule, the program's own names, names the
// server re-encoded, and every name after the first that differs from it only by letter case
// (on Windows they are one file).
struct ServerNames {
    QStringList files;
    QStringList skipped;
    QStringList reencoded; // those of `skipped` that looksReencodedByServer()
    QStringList caseTwins; // those of `skipped` that differ from one of `files` only by letter case
};

ServerNames sortServerNames(const QStringList& listed);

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
}

// The one message that names every skipped name, with a sentence for each reason beyond the
// rule. Own and re-encoded names show by themselves; a case twin only beside its first, so the
// twins (ServerNames::caseTwins) are told apart.
QString skippedNamesText(const QStringList& skipped, const QStringList& caseTwins = {});
