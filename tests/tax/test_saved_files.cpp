// A profile, a merit-point table and a tax collection saved through the program's windows
// must be the same bytes on every platform: the pinned digests are those of the Linux build,
// and the Windows build is held to them. With TEVRIN_KEEP_SAVES set to a folder, the saved
// files are copied there for a side-by-side comparison.
#include "support/TestMain.h"
#include "tax/TaxTestProgram.h"

#include "members/view/MembersTab.h"
#include "members/view/CreateAccountWindow.h"

#include <QCryptographicHash>
#include <QDir>
#include <QPlainTextEdit>

// Runs one scenario through the program's windows, creating an account, saving a merit table and
// saving a tax collection, and then compares the SHA-256 digest of one saved file with a pinned
// one. The data rows name the file and its digest, and the whole scenario is repeated for each row
// in a fresh program. Every typed text is part of the input behind the digests, so changing one
// means pinning new digests.
class SavedFilesTest : public QObject {
    Q_OBJECT
private slots:
    void sameBytesOnEveryPlatform_data();
    void sameBytesOnEveryPlatform();
};

void SavedFilesTest::sameBytesOnEveryPlatform_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("sha256");
    // The file name is the nick typed in the scenario plus ".txt", so the nick there and this path
    // have to change together.
    QTest::newRow("profile") << "\\soklan\\Ёжик №1.txt"
                             << QByteArray("d171b44602e33bc9e1ed9ae7506b1c00131a6252b32300f93f69b6b27707c535");
    QTest::newRow("merit table") << "\\database\\tableKP.txt"
                                 << QByteArray("e2d428419144663203f4b160501e505b3dcfb272488cbebc8e075ee67c1c3b41");
    QTest::newRow("tax collection") << "\\nalogi\\22.12.2026.txt"
                                    << QByteArray("44b4eaa3618ba2949705792d67d3a83dd59800eb03f7b91f397b3d0951b3cb73");
}

void SavedFilesTest::sameBytesOnEveryPlatform()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, sha256);

    TaxTestProgram program;
    // The catalogue is written before the program starts. Its names contain Cyrillic letters and
    // angle quotes, and its values have a decimal comma.
    program.writeCatalogue({QStringLiteral("Руда"), QStringLiteral("Кожа «тонкая»")},
        {QStringLiteral("2,5"), QStringLiteral("0,1")});
    program.startShown();
    program.form1()->context().state.accessLevel = 1;
    program.form1()->ApplyAccessLevel(1);

    program.clickIn(program.form1()->membersPage, QStringLiteral("Button2"));
    CreateAccountWindow* create = program.windows->form2.get();
    create->nickEdit->setText(QStringLiteral("Ёжик №1"));
    create->passwordEdit->setText(QStringLiteral("1234567890123"));
    // A line break and characters beyond ASCII are the places where line-ending and encoding rules
    // of a platform could alter the bytes.
    create->aboutMemo->setPlainText(QStringLiteral("Привет — клан!\nВторая строка €"));
    create->professionEdit->setText(QStringLiteral("ТК"));
    program.clickIn(create, QStringLiteral("Button1"));

    // The entries include a fraction with a comma, a negative number and an empty note, so the
    // digest covers each of these forms.
    program.meritGrid()->setEntries(
        {{QStringLiteral("Ёжик №1"), QStringLiteral("12,5"), QStringLiteral("за крафт — «меч»")},
            {QStringLiteral("Лиса"), QStringLiteral("-3"), QString()}});
    program.click(QStringLiteral("Button12"));

    // makeCollection names the collection, adds the member and applies the rows. The comment is
    // typed afterwards and must be there before Button17 saves.
    program.makeCollection(QStringLiteral("22.12.2026"),
        {{QStringLiteral("Ёжик №1"),
            {{QStringLiteral("Руда"), QStringLiteral("4")}, {QStringLiteral("Кожа «тонкая»"), QStringLiteral("3")}}}});
    program.tab()->commentEdit->setText(QStringLiteral("налог за неделю"));
    program.click(QStringLiteral("Button17"));

    // If the file was not written, the failure prints the messages the program showed, which
    // usually tell why.
    QVERIFY2(program.exists(file), qPrintable(program.dialogs.messageTexts().join(u'\n')));
    const QByteArray bytes = program.readFile(file);
    const QString keep = qEnvironmentVariable("TEVRIN_KEEP_SAVES");
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        // The copy is named after the data row, for example "merit table.bin". It is written
        // before the digest is compared, so a file that fails the comparison is still kept.
        QFile copy(QDir(keep).filePath(QTest::currentDataTag() + QStringLiteral(".bin")));
        QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size());
    }
    // toHex gives lower-case digits, and the pinned digests are written the same way.
    QCOMPARE(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(), sha256);
}

TEVRIN_TEST_MAIN(SavedFilesTest)
#include "test_saved_files.moc"
