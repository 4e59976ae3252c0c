#include "support/view/SecondaryWindowRows.h"
#include "support/view/TestProgram.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

// Keys pressed on a real X screen, through its keyboard map. There one keystroke can stand for
// several key sequences (Ctrl+Shift+Tab arrives as Ctrl+Shift+Backtab, Ctrl+Shift+Tab and
// Ctrl+Backtab at once), which key events sent straight to a widget never show. The window manager's hints are read there
// too.
class RealKeysTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pagesSwitchByKeys_data();
    void pagesSwitchByKeys();
    void secondaryWindowsOwnedOnTheScreen_data();
    void secondaryWindowsOwnedOnTheScreen();
};

namespace {

// A private X screen for this process, started before the application connects to it.
class PrivateScreen {
public:
    PrivateScreen()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen"); // where no screen starts, the test skips
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            return;
        int displayPipe[2];
        if (pipe(displayPipe) != 0)
            return;
        m_server = fork();
        if (m_server == 0) {
            close(displayPipe[0]);
            const std::string fd = std::to_string(displayPipe[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                static_cast<char*>(nullptr));
            _exit(127);
        }
        close(displayPipe[1]);
        char number[16] = {};
        const ssize_t length = m_server > 0 ? read(displayPipe[0], number, sizeof number - 1) : 0;
        close(displayPipe[0]);
        if (length <= 0)
            return;
        m_display = QStringLiteral(":%1").arg(QString::fromLatin1(number, int(length)).trimmed());
        qputenv("DISPLAY", m_display.toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    ~PrivateScreen()
    {
        if (m_server > 0) {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
    }
    PrivateScreen(const PrivateScreen&) = delete;
    PrivateScreen& operator=(const PrivateScreen&) = delete;

    static bool running() { return QGuiApplication::platformName() == u"xcb"; }

private:
    pid_t m_server = -1;
    QString m_display;
};

// A keystroke as the X server delivers it to the focused window.
bool press(const QString& keys)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    return xdotool.waitForFinished(10000) && xdotool.exitCode() == 0;
}

} // namespace

void RealKeysTest::initTestCase()
{
    if (!PrivateScreen::running())
        QSKIP("no X screen could be started here (Xvfb missing)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is missing, so no key can be pressed on the X screen");
}

void RealKeysTest::pagesSwitchByKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("step");
    QTest::newRow("Ctrl+Tab") << "ctrl+Tab" << 1;
    QTest::newRow("Ctrl+Shift+Tab") << "ctrl+shift+Tab" << -1;
    QTest::newRow("Ctrl+PageDown") << "ctrl+Next" << 1;
    QTest::newRow("Ctrl+PageUp") << "ctrl+Prior" << -1;
}

void RealKeysTest::pagesSwitchByKeys()
{
    QFETCH(QString, keys);
    QFETCH(int, step);
    TestProgram program;
    program.start();
    program.show();
    QTabWidget* pages = program.form1()->PageControl1;
    pages->setCurrentIndex(3);
    program.form1()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(program.form1()));

    for (const int expected : {3 + step, 3 + 2 * step}) {
        QVERIFY(press(keys));
        QTRY_COMPARE(pages->currentIndex(), expected);
    }
    QTest::qWait(100); // a second switch from one keystroke would show here
    QCOMPARE(pages->currentIndex(), 3 + 2 * step);
}

void RealKeysTest::secondaryWindowsOwnedOnTheScreen_data()
{
    addSecondaryWindowRows();
    // Opened only with a counting or a member picked: shown here as their buttons show them.
    QTest::newRow("counting preview") << ""
                                      << "TForm6";
    QTest::newRow("credit history") << ""
                                    << "TForm7";
    QTest::newRow("clan summary") << ""
                                  << "TForm8";
}

// What keeps a window above its owner on X is the owner named in WM_TRANSIENT_FOR.
void RealKeysTest::secondaryWindowsOwnedOnTheScreen()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
        QSKIP("xprop is missing, so no window property can be read");
    TestProgram program;
    program.makeFolders();
    program.start();
    program.show();
    if (!button.isEmpty())
        program.click(button);
    auto* shown = program.find<QWidget>(window);
    if (button.isEmpty())
        showOwnedWindow(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
        {QStringLiteral("-id"), QString::number(shown->winId()), QStringLiteral("WM_TRANSIENT_FOR")});
    QVERIFY(xprop.waitForFinished(10000));
    const QString owner = QString::fromLatin1(xprop.readAllStandardOutput()).section(u'#', 1).trimmed();
    QVERIFY2(!owner.isEmpty(), "no WM_TRANSIENT_FOR");
    QCOMPARE(owner.toULongLong(nullptr, 16), quint64(program.form1()->winId()));
}

int main(int argc, char* argv[])
{
    const PrivateScreen screen;
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    RealKeysTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_real_keys.moc"
