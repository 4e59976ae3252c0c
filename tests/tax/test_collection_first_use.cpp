// What a new collector meets on the tax tab: a clan larger than one collection, the member
// list after "Применить", and the collection's name from typing to saving.
#include "support/TestMain.h"
#include "tax/TaxTestProgram.h"

#include <QApplication>
#include <QDir>
#include <QProxyStyle>

class CollectionFirstUseTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fillTellsHowManyToRemove_data();
    void fillTellsHowManyToRemove();
    void applyBeyondTheHundredthSaysTheCollectionCannotBeSaved();
    void applyKeepsRowHeightsAndThePickedMemberInView();
    void savedNameIsShownAsListed();
};

namespace {

struct Clan : TaxTestProgram {
    explicit Clan(int members)
    {
        writeProfiles(clan(members));
        startShown();
        click(QStringLiteral("Button16"));
        typeCollectionName(QStringLiteral("22.12.2026"));
    }

    // Picks a member with the mouse, as the collector does, scrolling to it first.
    void pickMember(int row) const
    {
        QListWidget* list = memberList();
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QCOMPARE(list->currentRow(), row);
    }
    void applyRow(int row)
    {
        pickMember(row);
        typeRows({{QStringLiteral("Руда"), QStringLiteral("3")}});
        dialogs.clear();
        click(QStringLiteral("Button21"));
    }
};

// A desktop theme whose list icons stand higher than a line of text, as on the collectors' desktops.
class LargeListIcons : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_ListViewIconSize || metric == PM_SmallIconSize)
            return 24;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

const QString Remove = QStringLiteral("Уберите из списка ещё %1 (кнопка \"Удалить соклановца из списка\").");

} // namespace

void CollectionFirstUseTest::initTestCase()
{
    QApplication::setStyle(new LargeListIcons(QApplication::style()->name()));
}

void CollectionFirstUseTest::fillTellsHowManyToRemove_data()
{
    QTest::addColumn<int>("profiles");
    QTest::newRow("exactly one collection") << 100;
    QTest::newRow("one too many") << 101;
    QTest::newRow("a clan of 120") << 120;
}

void CollectionFirstUseTest::fillTellsHowManyToRemove()
{
    QFETCH(int, profiles);
    Clan program(profiles);
    program.dialogs.clear();
    program.click(QStringLiteral("Button23"));

    // The whole clan is listed for the collector to trim; the limit is said there and then.
    QCOMPARE(program.members(), clan(profiles));
    if (profiles <= TaxLimits::Members) {
        QCOMPARE(program.dialogs.boxes.size(), 0);
        return;
    }
    QCOMPARE(program.dialogs.boxes.size(), 1);
    const QString text = program.dialogs.last().text;
    QVERIFY2(text.contains(QStringLiteral("в списке сбора %1.").arg(profiles)), qPrintable(text));
    QVERIFY2(text.endsWith(Remove.arg(profiles - TaxLimits::Members)), qPrintable(text));
}

void CollectionFirstUseTest::applyBeyondTheHundredthSaysTheCollectionCannotBeSaved()
{
    Clan program(120);
    program.click(QStringLiteral("Button23"));

    program.applyRow(99);
    QCOMPARE(program.dialogs.last().caption, QStringLiteral("Операция успешна"));

    program.applyRow(119);
    QCOMPARE(program.dialogs.boxes.size(), 1);
    QCOMPARE(program.dialogs.last().icon, BoxIcon::Error);
    QCOMPARE(program.dialogs.last().text,
        QStringLiteral("Список зданых ресов для Воин120 зафиксирован, но сбор в таком виде сохранить нельзя. В один сбор "
                       "помещается не больше 100 соклановцев, а в списке сбора 120. ")
            + Remove.arg(20));
    // Recorded all the same: once the list is trimmed, the member's rows are there.
    QVERIFY(program.memberList()->item(119)->data(TaxTab::AppliedRole).toBool());
}

void CollectionFirstUseTest::applyKeepsRowHeightsAndThePickedMemberInView()
{
    Clan program(120);
    program.click(QStringLiteral("Button23"));
    QListWidget* list = program.memberList();
    const int rowHeight = list->visualItemRect(list->item(0)).height();

    // The first row marked, as the collector starts at the top, then one far down.
    for (int row : {0, 110}) {
        program.applyRow(row);
        QCoreApplication::processEvents(); // the list lays itself out again, as on screen
        // As laid out now and as the next layout (a scroll, a resize) will lay them out.
        for (int other : {0, 1, 110, 119}) {
            QCOMPARE(list->visualItemRect(list->item(other)).height(), rowHeight);
            QCOMPARE(list->sizeHintForRow(other), rowHeight);
        }
        QCOMPARE(list->currentRow(), row);
        const QRect picked = list->visualItemRect(list->currentItem());
        QVERIFY2(list->viewport()->rect().contains(picked), qPrintable(QStringLiteral("row at %1").arg(picked.top())));
    }
}

void CollectionFirstUseTest::savedNameIsShownAsListed()
{
    Clan program(2);
    program.click(QStringLiteral("Button23"));
    program.applyRow(0);
    program.click(QStringLiteral("Button17"));

    QComboBox* box = program.tab()->collectionBox;
    QCOMPARE(box->currentText(), QStringLiteral("22.12.2026.txt"));
    QVERIFY(box->findText(box->currentText()) >= 0);

    // Saved again under the name as shown: the same file, no "22.12.2026.txt.txt".
    program.applyRow(1);
    program.click(QStringLiteral("Button17"));
    QCOMPARE(QDir(program.path(QStringLiteral("\\nalogi"))).entryList(QDir::Files),
        QStringList{QStringLiteral("22.12.2026.txt")});
    QCOMPARE(program.readFile(QStringLiteral("\\nalogi\\22.12.2026.txt")).size(), 256 + 2 * TaxMemberBlock::Size);
}

TEVRIN_TEST_MAIN(CollectionFirstUseTest)
#include "test_collection_first_use.moc"
