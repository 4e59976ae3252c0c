/*
 * Runs the program's real windows on a temporary folder. Each start builds new windows on the same
 * folder, dialogs and credentials, so a second start finds what the first one left, as after a
 * restart. The windows pointer is null until a start, so showing, clicking and finding controls
 * must come after it. Clicks go by object name, and for the main window the parts made on first
 * use are created only when the name is not found without them.
 */
#include "support/view/TestProgram.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTest>

void makeEveryPart(ProgramWindows& windows)
{
    windows.finishStart();
    // The results are dropped on purpose: calling the accessor is what makes the part.
    windows.form1->TabSheet4();
    windows.form1->TabSheet5();
    windows.form1->TabSheet6();
    windows.form1->TabSheet8();
    windows.form2.get();
    windows.form4.get();
    windows.form6.get();
    windows.form7.get();
    windows.form8.get();
}

TestProgram::TestProgram()
    : regional(u',', QStringLiteral("dd.MM.yyyy"), QDate(2026, 12, 22)),
      regionalScope(std::make_unique<ScopedRegional>(regional))
{}

TestProgram::~TestProgram()
{
    stop();
}

void TestProgram::start()
{
    startAsShown();
    // As if the first frame had come: the tests look at the lists without showing the window.
    windows->finishStart();
}

void TestProgram::startAsShown()
{
    // The old windows go before the new ones are built; assignment alone would build the new ones
    // first and have both alive on one folder.
    stop();
    windows = std::make_unique<ProgramWindows>(folder.path(), dialogs, credentials);
}

void TestProgram::show()
{
    windows->form1->show();
    QCoreApplication::processEvents();
}

void TestProgram::stop()
{
    windows.reset();
}

QString TestProgram::path(const QString& relative) const
{
    QString tail = relative;
    tail.replace(u'\\', u'/');
    // Nothing is put between folder and tail, so the relative path must begin with a separator:
    // "\soklan\a.txt" becomes the folder followed by "/soklan/a.txt".
    return folder.path() + tail;
}

void TestProgram::writeFile(const QString& relative, const QByteArray& bytes) const
{
    QFile file(path(relative));
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write fixture %s", qPrintable(path(relative)));
    file.write(bytes);
}

QByteArray TestProgram::readFile(const QString& relative) const
{
    QFile file(path(relative));
    // A file that cannot be opened reads as empty; exists() tells a missing file from an empty
    // one.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool TestProgram::exists(const QString& relative) const
{
    return QFileInfo::exists(path(relative));
}

void TestProgram::makeFolders() const
{
    for (const char* name : {"soklan", "database", "nalogi", "zakazi"})
        QDir(folder.path()).mkpath(QString::fromLatin1(name));
}

void TestProgram::click(const QString& buttonName) const
{
    clickIn(windows->form1.get(), buttonName);
}

void TestProgram::clickIn(QWidget* window, const QString& buttonName) const
{
    auto* button = window->findChild<QAbstractButton*>(buttonName);
    if (!button && window == form1()) {
        windows->finishStart(); // the tabs made with what they show
        button = window->findChild<QAbstractButton*>(buttonName);
    }
    if (!button && window == form1()) {
        makeEveryPart(*windows);
        button = window->findChild<QAbstractButton*>(buttonName);
    }
    if (!button)
        qFatal("no button %s", qPrintable(buttonName));
    // A button on a page that is not on top cannot be hit by the pointer; press it directly.
    if (button->isVisible())
        QTest::mouseClick(button, Qt::LeftButton);
    else
        button->click();
}

void TestProgram::waitForStaffSignIn() const
{
    if (!QTest::qWaitFor([this] { return !form1()->staffSignInRunning(); }, 120000))
        qFatal("the staff sign-in did not finish");
}
