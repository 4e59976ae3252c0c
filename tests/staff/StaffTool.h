#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

// tevrin-staff as a staff member runs it, and the two accounts the tests set with it.

// tevrin-staff is built into bin/ beside Tevrin; the tests live in tests/ of the same build.
inline QString staffToolPath()
{
#ifdef Q_OS_WIN
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/tevrin-staff.exe");
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/tevrin-staff");
#endif
}

struct ToolRun {
    int exitCode;
    QString errors;
};

inline ToolRun runStaffTool(const QStringList& arguments, const QByteArray& input)
{
    QProcess tool;
    tool.start(staffToolPath(), arguments);
    if (!tool.waitForStarted())
        return {-1, QStringLiteral("tevrin-staff did not start: ") + tool.errorString()};
    tool.write(input);
    tool.closeWriteChannel();
    tool.waitForFinished(60000);
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardError())};
}

inline const QString ModeratorName = QStringLiteral("Хранитель");
inline const QString ModeratorPassword = QStringLiteral("Сова полночная 7");
inline const QString AdministratorName = QStringLiteral("Казначей");
inline const QString AdministratorPassword = QStringLiteral("zoloto-42");

// Sets both accounts in `folder`, the moderator's password typed with a line end and the
// administrator's without; the first run that fails, or the last one.
inline ToolRun setBothStaffAccounts(const QString& folder)
{
    const ToolRun run =
        runStaffTool({"--folder", folder, "moderator", ModeratorName}, (ModeratorPassword + "\n").toUtf8());
    if (run.exitCode != 0)
        return run;
    return runStaffTool({"--folder", folder, "administrator", AdministratorName}, AdministratorPassword.toUtf8());
}
