/*
 * Compares the button bound to each transfer with a fixed table, once right after the start and
 * again after the remaining parts are made. The first pass shows which bindings exist early and
 * which must still be absent; the second checks each button's name, the part it sits in and that
 * no two transfers share one.
 */
#include "support/TestMain.h"
#include "support/view/TestProgram.h"

#include "catalogue/view/CatalogueEditor.h"
#include "ftp/view/FtpExchange.h"
#include "ftp/TransferTable.h"
#include "ui/DeferredPage.h"

#include <QAbstractButton>

// Every transfer ends up on its one button, and a button of a part not made yet is bound as
// that part is made: no transfer is left without a button, none shares one.

class TransferButtonsTest : public QObject {
    Q_OBJECT
private slots:
    void everyTransferOnItsButton();
};

void TransferButtonsTest::everyTransferOnItsButton()
{
    // One expected binding; part and button are object names, except that "TForm4" stands for the
    // window reached through form4.
    struct Expected {
        Transfer transfer;
        const char* part;
        const char* button;
    };
    const Expected buttons[] = {
        {Transfer::ProfilesDownload, "TabSheet1", "Button8"},
        {Transfer::OwnProfileUpload, "TabSheet1", "Button13"},
        {Transfer::MeritTableDownload, "TabSheet2", "Button7"},
        {Transfer::MeritTableUpload, "TabSheet2", "Button14"},
        {Transfer::CollectionsDownload, "TabSheet3", "Button40"},
        {Transfer::CollectionsUpload, "TabSheet3", "Button26"},
        {Transfer::CollectionUpload, "TabSheet3", "Button49"},
        {Transfer::CraftsDownload, "TabSheet4", "Button31"},
        {Transfer::CraftsUpload, "TabSheet4", "Button32"},
        {Transfer::LoansDownload, "TabSheet5", "Button37"},
        {Transfer::LoansUpload, "TabSheet5", "Button38"},
        {Transfer::NewsDownload, "TabSheet6", "Button45"},
        {Transfer::NewsUpload, "TabSheet6", "Button46"},
        {Transfer::OrdersDownload, "TabSheet8", "Button50"},
        {Transfer::OrderUpload, "TabSheet8", "Button51"},
        {Transfer::OrdersUpload, "TabSheet8", "Button54"},
        {Transfer::OrderDelete, "TabSheet8", "Button55"},
        {Transfer::CatalogueDownload, "TForm4", "Button3"},
        {Transfer::CatalogueUpload, "TForm4", "Button4"},
    };
    // A transfer added without a row here fails at once, instead of going unchecked by the loops
    // below.
    QCOMPARE(int(std::size(buttons)), TransferCount);

    TestProgram program;
    program.start();
    const FtpExchange* exchange = program.form1()->ftp;
    const auto madeAtStart = [](const Expected& expected) {
        // The text is converted to QByteArray and compared by content, not by pointer.
        return QByteArrayList{"TabSheet1", "TabSheet2", "TabSheet3"}.contains(expected.part);
    };
    // Seven rows belong to the first three sheets and must be bound already; the other twelve must
    // still give null, as their buttons do not exist yet.
    for (const Expected& expected : buttons) {
        if (madeAtStart(expected))
            QVERIFY2(exchange->boundButton(expected.transfer), expected.button);
        else
            QVERIFY2(!exchange->boundButton(expected.transfer), expected.button);
    }

    // Has to come after the loop above, since making the parts binds the buttons that loop expects
    // to be missing.
    makeEveryPart(*program.windows);
    QSet<const QAbstractButton*> bound;
    for (const Expected& expected : buttons) {
        const QAbstractButton* button = exchange->boundButton(expected.transfer);
        // Must stay ahead of the name check: QVERIFY2 leaves the test on failure, so a null button
        // is not dereferenced.
        QVERIFY2(button, expected.button);
        QCOMPARE(button->objectName(), QString::fromLatin1(expected.button));
        // The fourth form is taken from its holder, which has it by now because every part was
        // made; the sheets are looked up by object name.
        const QWidget* part = QByteArray(expected.part) == "TForm4"
                                  ? static_cast<QWidget*>(program.windows->form4.made())
                                  : program.find<QWidget>(QString::fromLatin1(expected.part));
        QVERIFY2(part->isAncestorOf(button), expected.button);
        bound.insert(button);
    }
    // A set keeps a shared button once, so two of the 19 transfers on the same button would leave
    // 18 entries and fail here.
    QCOMPARE(int(bound.size()), TransferCount);
}

TEVRIN_TEST_MAIN(TransferButtonsTest)
#include "test_transfer_buttons.moc"
