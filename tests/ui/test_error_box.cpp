/*
 * Checks the wording of the error box: when a message gains a full stop, how the title is made
 * from the program's path, and what reaches the dialogs when an error is shown. The two text rules
 * run as tables of cases, each data slot feeding the test slot of the same name. The last test
 * sends a message through showStandardError into a RecordingDialogs and reads the box back from
 * its list.
 */
#include "support/view/RecordingDialogs.h"
#include "support/TestMain.h"

#include "ui/ErrorBox.h"

class ErrorBoxTest : public QObject {
    Q_OBJECT
private slots:
    void fullStopRule_data();
    void fullStopRule();
    void applicationTitle_data();
    void applicationTitle();
    void standardErrorBox();
};

// The expected texts follow one comparison on the last character: a code up to that of '.' (0x2E)
// is left alone, a higher one gets the stop. So ')' at 0x29 stays as it is, while '/' at 0x2F
// turns "a/" into "a/.".
void ErrorBoxTest::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Stream read error"
                            << "Stream read error.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("exclamation sorts before") << "Ошибка!"
                                              << "Ошибка!";
    QTest::newRow("closing bracket sorts before") << "List index out of bounds (3)"
                                                  << "List index out of bounds (3)";
    QTest::newRow("apostrophe sorts before") << "'x' is not a valid integer value"
                                             << "'x' is not a valid integer value.";
    QTest::newRow("quote at the end") << "say \"x\""
                                      << "say \"x\"";
    QTest::newRow("digit sorts after") << "I/O error 32"
                                       << "I/O error 32.";
    QTest::newRow("slash sorts after") << "a/"
                                       << "a/.";
    QTest::newRow("cyrillic") << "Не найден"
                              << "Не найден.";
    // With no last character to compare, the text stays empty and does not become a lone stop.
    QTest::newRow("empty") << ""
                           << "";
}

void ErrorBoxTest::fullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(withFullStop(message), shown);
}

void ErrorBoxTest::applicationTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/opt/tevrin/Tevrin"
                           << "Tevrin";
    // The extension goes and the letters after the first are lowered.
    QTest::newRow("windows") << "C:/Games/TEVRIN.EXE"
                             << "Tevrin";
    // The cut is at the first dot, not the last, and a small first letter is not raised.
    QTest::newRow("several dots, first letter kept") << "/x/tevrin.new.exe"
                                                     << "tevrin";
}

void ErrorBoxTest::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(applicationTitleFor(path), title);
}

void ErrorBoxTest::standardErrorBox()
{
    RecordingDialogs dialogs;
    showStandardError(dialogs, nullptr, QStringLiteral("Stream read error"));
    QCOMPARE(dialogs.boxes.size(), 1);
    // The leading :: is needed: inside this class the plain name means the test slot, which
    // returns nothing.
    QCOMPARE(dialogs.last().caption, ::applicationTitle());
    QCOMPARE(dialogs.last().text, QStringLiteral("Stream read error."));
    QCOMPARE(dialogs.last().icon, BoxIcon::Error);
}

TEVRIN_TEST_MAIN(ErrorBoxTest)
#include "test_error_box.moc"
