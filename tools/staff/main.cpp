// tevrin-staff: sets the moderator's or the administrator's account of one installation.
//   tevrin-staff [--folder DIR] moderator|administrator USER
// The password is read from standard input, without echo on a terminal.

#include "core/Failure.h"
#include "staff/StaffAccounts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
// A Windows console takes and gives UTF-16 to a program that asks for it; its 8-bit code page
// is not the one Windows programs use. Redirected input and output are UTF-8.
bool isConsole(HANDLE handle)
{
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}
#endif

// Prompts, errors and the success message all pass through here to standard error, so standard
// output stays empty. On a Windows console the length given is text.size(), which counts UTF-16
// units, as WriteConsoleW expects.
void writeError(const QString& text)
{
#ifdef Q_OS_WIN
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    if (isConsole(handle)) {
        DWORD written = 0;
        WriteConsoleW(handle, text.utf16(), DWORD(text.size()), &written, nullptr);
        return;
    }
    std::fputs(text.toUtf8().constData(), stderr);
#else
    std::fputs(text.toLocal8Bit().constData(), stderr);
#endif
}

void say(const QString& text)
{
    writeError(text + u'\n');
}

// Returns the exit code so that main can end with "return usage()". Code 2 means a bad command
// line, 1 a failure while running.
int usage()
{
    say(QStringLiteral("Использование: tevrin-staff [--folder ПАПКА] moderator|administrator ПОЛЬЗОВАТЕЛЬ\n"
                       "Пароль читается со стандартного ввода. Без --folder настройки пишутся рядом с Tevrin."));
    return 2;
}

// Turns the terminal's echo off for as long as it lives; does nothing when input is not a terminal.
class HiddenInput {
public:
    HiddenInput()
    {
#ifdef Q_OS_WIN
        m_handle = GetStdHandle(STD_INPUT_HANDLE);
        m_terminal = GetConsoleMode(m_handle, &m_mode) != 0;
        if (m_terminal)
            SetConsoleMode(m_handle, m_mode & ~ENABLE_ECHO_INPUT);
#else
        m_terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &m_mode) == 0;
        if (m_terminal) {
            // The change is made on a copy, because the destructor needs m_mode as it was to
            // restore the terminal.
            termios hidden = m_mode;
            hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            // TCSAFLUSH also discards input typed but not yet read, so keys pressed before the
            // prompt don't become part of the password.
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
        }
#endif
    }
    ~HiddenInput()
    {
        if (!m_terminal)
            return;
#ifdef Q_OS_WIN
        SetConsoleMode(m_handle, m_mode);
#else
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_mode);
#endif
        // The user's Enter was not echoed, so the cursor is still on the prompt's line.
        std::fputs("\n", stderr);
    }
    // A copy would restore the terminal a second time when destroyed.
    HiddenInput(const HiddenInput&) = delete;
    HiddenInput& operator=(const HiddenInput&) = delete;

    bool terminal() const
    {
        return m_terminal;
    }

private:
    bool m_terminal = false;
#ifdef Q_OS_WIN
    HANDLE m_handle = nullptr;
    DWORD m_mode = 0;
#else
    termios m_mode{};
#endif
};

// Returns nullopt when input ends before any character, but an empty string for an empty line. A
// last line without a newline still counts.
std::optional<QString> readLine()
{
#ifdef Q_OS_WIN
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (isConsole(input)) {
        QString line;
        wchar_t c = 0;
        DWORD read = 0;
        while (ReadConsoleW(input, &c, 1, &read, nullptr) && read == 1 && c != L'\n')
            line += QChar(c);
        if (read != 1 && line.isEmpty())
            return std::nullopt;
        // Enter arrives as "\r\n": the loop stops at '\n', so "abc\r" is left and becomes "abc".
        if (line.endsWith(u'\r'))
            line.chop(1);
        return line;
    }
#endif
    std::string line;
    if (!std::getline(std::cin, line))
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
#ifdef Q_OS_WIN
    return QString::fromStdString(line);
#else
    return QString::fromLocal8Bit(line);
#endif
}

// Asks twice on a terminal, where typing can't be seen; redirected input supplies one line and
// isn't confirmed.
std::optional<QString> readPassword()
{
    bool terminal = false;
    std::optional<QString> password;
    {
        // The block ends this object's life before the second prompt, which restores the echo and
        // moves to a new line.
        HiddenInput hidden;
        terminal = hidden.terminal();
        if (terminal)
            writeError(QStringLiteral("Пароль: "));
        password = readLine();
    }
    if (terminal && password) {
        HiddenInput hidden;
        writeError(QStringLiteral("Ещё раз: "));
        const std::optional<QString> again = readLine();
        // Compares optionals, so end of input at the second prompt also counts as a mismatch.
        if (again != password) {
            say(QStringLiteral("Пароли не совпадают."));
            return std::nullopt;
        }
    }
    return password;
}

// Rejects codes below 0x20 and 0x7F; spaces and Cyrillic letters pass. An empty text passes too,
// so main tests for that separately.
bool isPrintable(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);

    QString folder = QCoreApplication::applicationDirPath();
    // The option is recognised only in first place: "--folder D moderator anna" leaves two
    // arguments, while "moderator anna --folder D" keeps four and ends in usage().
    if (arguments.size() >= 2 && arguments[0] == u"--folder") {
        folder = arguments[1];
        arguments = arguments.mid(2);
    }
    if (arguments.size() != 2)
        return usage();

    // Has no initial value: each branch below either assigns it or returns.
    StaffRole role;
    if (arguments[0] == u"moderator")
        role = StaffRole::Moderator;
    else if (arguments[0] == u"administrator")
        role = StaffRole::Administrator;
    else
        return usage();
    const QString user = arguments[1];
    if (user.isEmpty() || !isPrintable(user)) {
        say(QStringLiteral("Имя пользователя не должно быть пустым или содержать управляющие символы."));
        return 2;
    }
    // Checked before the password is asked for, so a mistyped folder is reported without any
    // typing.
    if (!QFileInfo(folder).isDir()) {
        say(QStringLiteral("Папка \"%1\" не найдена.").arg(QDir::toNativeSeparators(folder)));
        return 1;
    }

    const std::optional<QString> password = readPassword();
    // End of input, a mismatch and an empty password all stop here, before the accounts are
    // loaded.
    if (!password || password->isEmpty()) {
        say(QStringLiteral("Пароль не задан: ничего не изменено."));
        return 1;
    }

    // A Failure thrown at any step skips the rest, so the success message appears only after save
    // has returned.
    try {
        const QString path = StaffAccounts::fileIn(QDir(folder).absolutePath());
        StaffAccounts accounts = StaffAccounts::load(path);
        accounts.set(role, user, *password);
        accounts.save(path);
        // The three-argument arg() replaces all markers in one pass, so a user named "a%3" is
        // shown as typed; chained calls would put the path into the name.
        say(QStringLiteral("Готово: %1 \"%2\" записан в %3.")
                .arg(role == StaffRole::Moderator ? QStringLiteral("модератор") : QStringLiteral("администратор"), user,
                    QDir::toNativeSeparators(path)));
    } catch (const Failure& failure) {
        say(failure.message());
        return 1;
    }
    return 0;
}
