#include "ftp/ServerNameProbe.h"

#include <algorithm>

namespace ServerNameProbe {

const QString FileName = QStringLiteral("~tevrin-ПроверкаИмёнЁё.tmp");
const QString Folder = QStringLiteral("/tevrin");

bool isBeyondAscii(const QString& name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() > 0x7F; });
}

bool isWorthProbing(const QStringList& listed)
{
    return std::any_of(listed.begin(), listed.end(), isBeyondAscii);
}

NameKeeping keepingIn(const QStringList& listed)
{
    if (listed.contains(FileName))
        return NameKeeping::Kept;
    const bool renamed = std::any_of(listed.begin(), listed.end(), [](const QString& name) {
        return name.startsWith(QStringLiteral("~tevrin-")) && name.endsWith(QStringLiteral(".tmp")) && isBeyondAscii(name);
    });
    return renamed ? NameKeeping::Changed : NameKeeping::Unknown;
}

QString changedText()
{
    return QStringLiteral(
        "Сервер FTP меняет русские имена файлов: он хранит имена в кодировке UTF-8, а программа передаёт их в "
        "кодировке Windows-1251, как все её копии. Файлы с русскими именами (профили соклановцев, сборы, заказы) "
        "на таком сервере искажаются. В настройках сервера FTP отключите UTF-8 для имён файлов (принудительный "
        "UTF-8, «OPTS UTF8», «utf8 filenames») или выберите для имён кодировку Windows-1251 (cp1251).");
}

} // namespace ServerNameProbe
