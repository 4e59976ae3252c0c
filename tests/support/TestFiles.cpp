/*
 * Supplies the wording of two common file errors, asked of the system on Windows and fixed in
 * English elsewhere.
 */
#include "support/TestFiles.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

#ifdef Q_OS_WIN
QString windowsText(DWORD error)
{
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the function stores a pointer to its own memory in `buffer`, hence the
    // cast here and LocalFree() after the copy.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    QString text = QString::fromWCharArray(buffer, int(length)).trimmed();
    LocalFree(buffer);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}
#endif

} // namespace

QString missingFileText()
{
#ifdef Q_OS_WIN
    return windowsText(ERROR_FILE_NOT_FOUND);
#else
    return QStringLiteral("No such file or directory");
#endif
}

QString accessDeniedText()
{
#ifdef Q_OS_WIN
    return windowsText(ERROR_ACCESS_DENIED);
#else
    return QStringLiteral("Permission denied");
#endif
}
