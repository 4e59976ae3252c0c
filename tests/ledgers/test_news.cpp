/*
 * Checks how the news text passes between the box on screen and its file, using the buttons the
 * user presses: Button47 reads the file into the box, Button48 writes the box to the file. The
 * file holds code page 1251 with CR LF breaks while the box has single line breaks, so one side is
 * compared as bytes and the other as characters. An open over unsaved text asks first, so a test
 * that does this queues an answer before the click. A refused open must leave the box as it was, a
 * refused save the file.
 */
#include "support/TestMain.h"
#include "support/view/TestProgram.h"

#include "ledgers/view/NewsTab.h"
#include "ui/AppContext.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

const QString NewsFile = QStringLiteral("\\database\\news.txt");

// Starts the program with the news page in front. The program is a public member, so tests reach
// its files, dialogs and buttons directly.
class NewsFixture {
public:
    NewsFixture()
    {
        program.start();
        program.show();
        program.find<QTabWidget>("PageControl1")->setCurrentWidget(program.find<QWidget>("TabSheet6"));
        // Drops whatever the start recorded, so a test counts only the boxes its own clicks raise.
        program.dialogs.clear();
    }

    QPlainTextEdit* memo() const { return program.find<QPlainTextEdit>("Memo4"); }

    // Exactly what the box holds; the plain-text view turns no-break spaces into spaces.
    QString boxText() const
    {
        // The raw text marks paragraph ends with U+2029; only these are changed, so every other
        // character can be compared as it is.
        QString text = memo()->document()->toRawText();
        text.replace(QChar::ParagraphSeparator, u'\n');
        return text;
    }

    TestProgram program;
};

// "a" x 99 and a line break, as many times as fit into `characters` of box text.
QByteArray linesOfHundred(int characters)
{
    // The division rounds down: 250 gives 2 lines, which are 200 characters in the box and 202
    // bytes in the file. The result fills a capacity exactly only if that is a multiple of 100.
    QByteArray bytes;
    for (int i = 0; i < characters / 100; ++i)
        bytes += QByteArray(99, 'a') + "\r\n";
    return bytes;
}

} // namespace

class NewsTest : public QObject {
    Q_OBJECT
private slots:
    void openThenSave_data();
    void openThenSave();
    void openWithFileMissingKeepsBox();
    void longParagraphSavedAsOneLine();
    void readOnlyBoxStillSaves();
    void capacity_data();
    void capacity();
    void textBeyondCapacityIsNotSaved();
    void saveWithoutFolderKeepsNothing();
    void saveRefusedWhileTransferRuns();
};

void NewsTest::openThenSave_data()
{
    // "file" is what the open reads, "boxText" what the box then holds, "saved" what a save of the
    // untouched box writes. LF, CR and CR LF each come in as one break and go out as CR LF; a
    // final break is neither added nor lost.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("LF line ends come back as CR LF") << QByteArray("one\ntwo\n") << "one\ntwo\n"
                                                     << QByteArray("one\r\ntwo\r\n");
    QTest::newRow("lone CR") << QByteArray("one\rtwo") << "one\ntwo" << QByteArray("one\r\ntwo");
    QTest::newRow("two lines, no final break") << QByteArray("one\r\ntwo") << "one\ntwo" << QByteArray("one\r\ntwo");
    QTest::newRow("two lines, final CR LF kept") << QByteArray("one\r\ntwo\r\n") << "one\ntwo\n"
                                                 << QByteArray("one\r\ntwo\r\n");
    QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nx\r\n\r\n") << "\n\nx\n\n" << QByteArray("\r\n\r\nx\r\n\r\n");
    QTest::newRow("0-byte file empties the box") << QByteArray() << QString() << QByteArray();
    // Cyrillic and a no-break space in code page 1251.
    QTest::newRow("code page 1251, no-break space kept")
        << QByteArray("\xcd\xee\xe2\xee\xf1\xf2\xe8\xa0\xea\xeb\xe0\xed\xe0") << QStringLiteral("Новости\u00a0клана")
        << QByteArray("\xcd\xee\xe2\xee\xf1\xf2\xe8\xa0\xea\xeb\xe0\xed\xe0");
    // The length is given because a QByteArray built from the literal alone would stop at the NUL,
    // and "cd" would never reach the file.
    QTest::newRow("NUL ends the text") << QByteArray("ab\0cd", 5) << "ab" << QByteArray("ab");
}

void NewsTest::openThenSave()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, boxText);
    QFETCH(QByteArray, saved);
    NewsFixture fixture;
    fixture.memo()->setPlainText("старый текст");
    fixture.program.writeFile(NewsFile, file);
    fixture.program.dialogs.saveAnswers.enqueue(SaveAnswer::Discard); // the old text was never saved

    fixture.program.click("Button47");
    QCOMPARE(fixture.boxText(), boxText);
    // Replaced between the open and the save: in rows where "file" equals "saved", a save that
    // wrote nothing would otherwise pass.
    fixture.program.writeFile(NewsFile, "overwritten");
    fixture.program.click("Button48");

    QCOMPARE(fixture.program.readFile(NewsFile), saved);
    QVERIFY(fixture.program.dialogs.messageTexts().isEmpty()); // saved without a word
}

void NewsTest::openWithFileMissingKeepsBox()
{
    NewsFixture fixture;
    fixture.memo()->setPlainText("остаётся");

    fixture.program.click("Button47");

    QCOMPARE(fixture.memo()->toPlainText(), QStringLiteral("остаётся"));
    // "boxes" takes in questions as well as messages. Even unsaved text brings no question here,
    // as there is no file to replace it.
    QVERIFY(fixture.program.dialogs.boxes.isEmpty());
    QVERIFY(!fixture.program.exists(NewsFile));
}

void NewsTest::longParagraphSavedAsOneLine()
{
    NewsFixture fixture;
    // 300 times 6 characters make one paragraph of 1800, so 1800 bytes are expected at one byte
    // per character.
    const QString paragraph = QStringLiteral("слово ").repeated(300);
    fixture.memo()->setPlainText(paragraph);
    // A precondition: if the paragraph fitted on one screen line, the test would say nothing about
    // wrapping.
    QVERIFY(fixture.memo()->document()->firstBlock().layout()->lineCount() > 1); // wrapped on screen

    fixture.program.click("Button48");

    const QByteArray saved = fixture.program.readFile(NewsFile);
    QCOMPARE(saved.size(), paragraph.size());
    QVERIFY(!saved.contains('\n') && !saved.contains('\r'));
}

void NewsTest::readOnlyBoxStillSaves()
{
    NewsFixture fixture;
    QPlainTextEdit* memo = fixture.memo();
    memo->setPlainText("Сбор в 20:00");
    memo->setReadOnly(true); // as for an ordinary member
    memo->setFocus();
    // Read-only stops the typing but must not stop the save, which writes the text set from code.
    QTest::keyClicks(memo, "xyz");
    QCOMPARE(memo->toPlainText(), QStringLiteral("Сбор в 20:00"));

    fixture.program.click("Button48");

    QCOMPARE(fixture.program.readFile(NewsFile), QByteArray("\xd1\xe1\xee\xf0 \xe2 20:00"));
}

void NewsTest::capacity_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("taken");
    // A line of 100 characters takes 101 bytes, so even the file that just fits has more bytes
    // than NewsCapacity. The last row adds one break, which is two bytes but a single character
    // too many.
    QTest::newRow("exactly the capacity") << linesOfHundred(NewsCapacity) << true;
    QTest::newRow("one character more") << linesOfHundred(NewsCapacity) + "b" << false;
    // Line breaks count once in the box, though they take two bytes in the file.
    QTest::newRow("more bytes, as many characters") << linesOfHundred(NewsCapacity) + "\r\n" << false;
}

void NewsTest::capacity()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, taken);
    NewsFixture fixture;
    fixture.memo()->setPlainText("прежний");
    fixture.program.writeFile(NewsFile, file);
    fixture.program.dialogs.saveAnswers.enqueue(SaveAnswer::Discard); // the earlier text was never saved

    fixture.program.click("Button47");

    if (taken) {
        QCOMPARE(fixture.memo()->toPlainText().size(), NewsCapacity);
        QVERIFY(fixture.program.dialogs.messageTexts().isEmpty());
    } else {
        // The file is refused as a whole: the earlier text stays, rather than a beginning cut to
        // fit.
        QCOMPARE(fixture.memo()->toPlainText(), QStringLiteral("прежний"));
        QCOMPARE(fixture.program.dialogs.messageTexts(), QStringList{"Text exceeds memo capacity."});
        QCOMPARE(fixture.program.dialogs.last().icon, BoxIcon::Error);
    }
}

// A text no box could open again is not stored, nor uploaded from there.
void NewsTest::textBeyondCapacityIsNotSaved()
{
    NewsFixture fixture;
    fixture.program.writeFile(NewsFile, "old");
    // Breaks in the box are a single LF, so the CRs go and "b" is the one character too many. The
    // box itself accepts the longer text; it is the save that applies the limit.
    fixture.memo()->setPlainText(QString::fromLatin1(linesOfHundred(NewsCapacity) + "b").remove(u'\r'));

    fixture.program.click("Button48");

    QCOMPARE(fixture.program.readFile(NewsFile), QByteArray("old"));
    QCOMPARE(fixture.program.dialogs.messageTexts(), QStringList{"Text exceeds memo capacity."});
    QCOMPARE(fixture.memo()->toPlainText().size(), NewsCapacity + 1);
}

void NewsTest::saveWithoutFolderKeepsNothing()
{
    NewsFixture fixture;
    // Removed after the start, so that it is the save that meets the missing folder.
    QVERIFY(QDir(fixture.program.path("\\database")).removeRecursively());
    fixture.memo()->setPlainText("текст");

    fixture.program.click("Button48");

    const QString path = QDir::toNativeSeparators(fixture.program.path(NewsFile));
    QCOMPARE(fixture.program.dialogs.boxes.size(), 1);
    // Only the beginning is compared; whatever follows the path is left open.
    QVERIFY2(fixture.program.dialogs.last().text.startsWith("Cannot create file \"" + path + "\". "),
        qPrintable(fixture.program.dialogs.last().text));
    // The save must not create the folder again on its own.
    QVERIFY(!fixture.program.exists("\\database"));
}

void NewsTest::saveRefusedWhileTransferRuns()
{
    NewsFixture fixture;
    fixture.program.writeFile(NewsFile, "old");
    fixture.memo()->setPlainText("new");
    // The flag is set by hand in the program's context, so the refusal can be seen without a real
    // transfer.
    fixture.program.form1()->context().transferRunning = true;

    fixture.program.click("Button48");

    QCOMPARE(fixture.program.readFile(NewsFile), QByteArray("old"));
    QCOMPARE(fixture.program.dialogs.messageTexts(), QStringList{QString::fromUtf8(TransferRunningText)});
}

TEVRIN_TEST_MAIN(NewsTest)
#include "test_news.moc"
