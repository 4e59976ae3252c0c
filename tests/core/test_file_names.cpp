/*
 * Runs the file name rule, the folder that applies it, and the check for characters missing from
 * code page 1251 against tables of samples. Each data slot fills rows that Qt Test hands one by
 * one to the slot of the same name without "_data". Rows that break several rules at once fix
 * which fault is reported first. Two plain slots check that the folder follows the same rule and
 * that each fault listed there has a text.
 */
#include "support/TestMain.h"

#include "core/Cp1251Coverage.h"
#include "core/FileNames.h"
#include "core/ProgramFolder.h"

// The data table carries the fault through QVariant, which works only for types known to the
// meta-object system.
Q_DECLARE_METATYPE(FileNameFault)

class FileNamesTest : public QObject {
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
    void folderRefusesWhatTheRuleRefuses();
    void everyFaultIsWorded();
    void charactersOutside_data();
    void charactersOutside();
};

void FileNamesTest::rule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<FileNameFault>("fault");
    using F = FileNameFault;
    QTest::newRow("plain") << "Aragorn.txt" << F::None;
    QTest::newRow("cyrillic and blanks inside") << "Сбор за 12.05.2024.txt" << F::None;
    // A dot in front is no fault; only one at the end is.
    QTest::newRow("only an extension") << ".txt" << F::None;
    QTest::newRow("dot inside, not at the end") << "a.b" << F::None;
    QTest::newRow("leading blank") << " Арагорн" << F::None;
    QTest::newRow("empty") << "" << F::Empty;
    // "." also ends in a dot, so this row fixes the order: DotName is reported before
    // TrailingDotOrSpace.
    QTest::newRow("dot") << "." << F::DotName;
    QTest::newRow("dot dot") << ".." << F::DotName;
    // Each character stands between two letters, as in "a*b.txt", so no rule about the start or
    // end of a name can answer first.
    for (const char* c : {"\\", "/", ":", "*", "?", "\"", "<", ">", "|"})
        QTest::newRow(qPrintable(QStringLiteral("forbidden %1").arg(QLatin1String(c))))
            << QStringLiteral("a%1b.txt").arg(QLatin1String(c)) << F::ForbiddenCharacter;
    QTest::newRow("path upwards") << "../escaped.txt" << F::ForbiddenCharacter;
    QTest::newRow("line feed") << "a\nb" << F::ControlCharacter;
    QTest::newRow("carriage return") << "a\r" << F::ControlCharacter;
    // Put together from QChar, because a zero inside a plain C string literal would end the text
    // at "a".
    QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << F::ControlCharacter;
    QTest::newRow("tab") << "a\tb" << F::ControlCharacter;
    QTest::newRow("delete") << "a\x7f" << F::ControlCharacter;
    // Code page 1251 has no letter at 0x98; the byte decodes to this C1 control.
    QTest::newRow("C1 control from byte 0x98")
        << QStringLiteral("a") + QChar(0x98) + QStringLiteral("b.txt") << F::ControlCharacter;
    // The bounds of the C1 range, 0x80 and 0x9F, are both refused, while 0xA0 just past it passes.
    // Code page 1251 has neither control, so the control check has to come before the
    // OutsideCp1251 one.
    QTest::newRow("first C1 control") << QStringLiteral("a") + QChar(0x80) << F::ControlCharacter;
    QTest::newRow("last C1 control") << QStringLiteral("a") + QChar(0x9F) << F::ControlCharacter;
    QTest::newRow("no-break space is no control") << QStringLiteral("a") + QChar(0xA0) + QStringLiteral("b") << F::None;
    QTest::newRow("trailing dot") << "Арагорн." << F::TrailingDotOrSpace;
    QTest::newRow("trailing space") << "Арагорн " << F::TrailingDotOrSpace;
    QTest::newRow("CON") << "CON" << F::ReservedName;
    QTest::newRow("con, lower case") << "con" << F::ReservedName;
    QTest::newRow("Prn with extension") << "Prn.txt" << F::ReservedName;
    // Only the part before the first dot counts: "AUX.tar.gz" is judged as "AUX". In the next row
    // "NUL " loses its blank before it is compared.
    QTest::newRow("AUX with two extensions") << "AUX.tar.gz" << F::ReservedName;
    QTest::newRow("NUL with a blank before the dot") << "NUL .txt" << F::ReservedName;
    QTest::newRow("COM1") << "COM1.txt" << F::ReservedName;
    QTest::newRow("com9") << "com9" << F::ReservedName;
    QTest::newRow("LPT5") << "LPT5.txt" << F::ReservedName;
    QTest::newRow("CONIN$") << "CONIN$" << F::ReservedName;
    QTest::newRow("conout$ with extension") << "conout$.log" << F::ReservedName;
    QTest::newRow("COM0") << "COM0" << F::ReservedName;
    QTest::newRow("lpt0 with extension") << "lpt0.txt" << F::ReservedName;
    QTest::newRow("LPT0 with a blank before the dot") << "LPT0 .txt" << F::ReservedName;
    // Code page 1251 lacks these superscript digits too, yet ReservedName is expected, so the
    // device check comes before the code page check.
    QTest::newRow("COM superscript one") << "COM¹" << F::ReservedName;
    QTest::newRow("com superscript two with extension") << "com².txt" << F::ReservedName;
    QTest::newRow("LPT superscript three") << "LPT³.dat" << F::ReservedName;
    QTest::newRow("CONIN is a name") << "CONIN.txt" << F::None;
    QTest::newRow("COM superscript four is no device") << "COM⁴" << F::OutsideCp1251;
    // The whole stem is compared, not its beginning: "LPT10" has one digit too many and "CONSOLE"
    // merely starts with "CON".
    QTest::newRow("LPT10 is a name") << "LPT10.txt" << F::None;
    QTest::newRow("CONSOLE is a name") << "CONSOLE.txt" << F::None;
    QTest::newRow("CON inside a name") << "ICON.txt" << F::None;
    QTest::newRow("chinese") << "中文.txt" << F::OutsideCp1251;
    QTest::newRow("emoji") << QStringLiteral("a\U0001F600.txt") << F::OutsideCp1251;
    QTest::newRow("lone surrogate") << QStringLiteral("a") + QChar(0xD800) << F::OutsideCp1251;
    QTest::newRow("euro sign is in 1251") << "€.txt" << F::None;
}

void FileNamesTest::rule()
{
    QFETCH(QString, name);
    QFETCH(FileNameFault, fault);
    QCOMPARE(fileNameFault(name), fault);
    // The yes-or-no form must agree with the detailed one on each row: true for None, false for
    // any fault.
    QCOMPARE(isPlainFileName(name), fault == FileNameFault::None);
}

void FileNamesTest::folderRefusesWhatTheRuleRefuses()
{
    const ProgramFolder folder(QStringLiteral("/tmp/tevrin"));
    QCOMPARE(folder.fileIn(u"\\zakazi", QStringLiteral("a.txt")), std::optional<QString>("/tmp/tevrin/zakazi/a.txt"));
    // One sample each of a reserved name, a trailing dot and a dot name; fileIn answers with an
    // empty optional instead of a path.
    for (const QString& name : {QStringLiteral("CON.txt"), QStringLiteral("a."), QStringLiteral("..")})
        QVERIFY2(!folder.fileIn(u"\\zakazi", name), qPrintable(name));
}

void FileNamesTest::everyFaultIsWorded()
{
    QVERIFY(fileNameRuleText(FileNameFault::None).isEmpty());
    // The list is written by hand, so a fault added to the enum is checked only once it is added
    // here too.
    for (FileNameFault fault :
        {FileNameFault::Empty, FileNameFault::DotName, FileNameFault::ForbiddenCharacter, FileNameFault::ControlCharacter,
            FileNameFault::ReservedName, FileNameFault::TrailingDotOrSpace, FileNameFault::OutsideCp1251})
        QVERIFY(!fileNameRuleText(fault).isEmpty());
}

void FileNamesTest::charactersOutside_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("outside");
    QTest::newRow("russian and latin") << "Привет, world! №5 €" << QStringList();
    // A "?" is a common substitute for what an encoder cannot write, so a real one in the text
    // must not be taken for a lost character.
    QTest::newRow("a question mark of its own") << "Кто?" << QStringList();
    QTest::newRow("line breaks") << "a\r\nb" << QStringList();
    // "中" occurs twice but is listed once, at the place of its first appearance.
    QTest::newRow("each once, in order") << "中a文中" << QStringList{"中", "文"};
    // The emoji takes two UTF-16 units; both must come back together as one entry, not as two
    // halves.
    QTest::newRow("emoji is one character")
        << QStringLiteral("x\U0001F600y\U0001F600") << QStringList{QStringLiteral("\U0001F600")};
    QTest::newRow("german sharp s") << "Straße" << QStringList{"ß"};
}

void FileNamesTest::charactersOutside()
{
    QFETCH(QString, text);
    QFETCH(QStringList, outside);
    QCOMPARE(charactersOutsideCp1251(text), outside);
    QCOMPARE(fitsCp1251(text), outside.isEmpty());
}

TEVRIN_TEST_MAIN(FileNamesTest)
#include "test_file_names.moc"
