#include "support/TestMain.h"

#include "ui/StartRest.h"

#include <QStringList>

#include <stdexcept>

// The start's rest: its steps in their order, one per turn once begun, all at once when asked.
class StartRestTest : public QObject {
    Q_OBJECT
private slots:
    void onePerTurnOnceBegun();
    void finishRunsWhatIsLeftInOrder();
    void finishWithinAStepKeepsTheOrder();
    void addedAfterAllRanRunsAtOnce();
    void stepThatThrowsIsNotRunAgain();
};

namespace {

struct Recorded {
    StartRest rest;
    QStringList ran;

    void addStep(const QString& name)
    {
        rest.add([this, name] { ran.append(name); });
    }
};

} // namespace

void StartRestTest::onePerTurnOnceBegun()
{
    Recorded steps;
    steps.addStep(QStringLiteral("a"));
    steps.addStep(QStringLiteral("b"));
    QCoreApplication::processEvents();
    QVERIFY(steps.ran.isEmpty()); // nothing before the first frame
    steps.rest.begin();
    QVERIFY(steps.ran.isEmpty()); // nor within the frame's own dispatch
    QCoreApplication::sendPostedEvents();
    QCOMPARE(steps.ran, QStringList{"a"});
    QVERIFY(!steps.rest.done());
    QTRY_VERIFY(steps.rest.done());
    QCOMPARE(steps.ran, (QStringList{"a", "b"}));
}

void StartRestTest::finishRunsWhatIsLeftInOrder()
{
    Recorded steps;
    for (const char* name : {"a", "b", "c"})
        steps.addStep(QString::fromLatin1(name));
    steps.rest.begin();
    QCoreApplication::sendPostedEvents();
    steps.rest.finish();
    QCOMPARE(steps.ran, (QStringList{"a", "b", "c"}));
    QVERIFY(steps.rest.done());
    QCoreApplication::processEvents(); // the turn still posted runs nothing
    QCOMPARE(steps.ran.size(), 3);
}

// A handler run inside a step (a box's own event loop, a step's own handler) asks to finish:
// the steps after it still come after it.
void StartRestTest::finishWithinAStepKeepsTheOrder()
{
    Recorded steps;
    steps.rest.add([&steps] {
        steps.rest.finish();
        steps.ran.append(QStringLiteral("a"));
    });
    steps.addStep(QStringLiteral("b"));
    steps.rest.finish();
    QCOMPARE(steps.ran, (QStringList{"a", "b"}));
}

void StartRestTest::addedAfterAllRanRunsAtOnce()
{
    Recorded steps;
    steps.addStep(QStringLiteral("a"));
    steps.addStep(QStringLiteral("b")); // added before anything ran: waits
    QVERIFY(steps.ran.isEmpty());
    steps.rest.finish();
    steps.addStep(QStringLiteral("late"));
    QCOMPARE(steps.ran, (QStringList{"a", "b", "late"}));
}

void StartRestTest::stepThatThrowsIsNotRunAgain()
{
    Recorded steps;
    int tries = 0;
    steps.rest.add([&tries] {
        ++tries;
        throw std::runtime_error("unreadable");
    });
    steps.addStep(QStringLiteral("b"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, steps.rest.finish());
    steps.rest.finish();
    QCOMPARE(tries, 1);
    QCOMPARE(steps.ran, QStringList{"b"});
}

TEVRIN_TEST_MAIN(StartRestTest)
#include "test_start_rest.moc"
