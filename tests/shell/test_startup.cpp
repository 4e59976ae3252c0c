#include "support/TestMain.h"
#include "support/TestProgram.h"

#include "ui/StringGrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QDir>

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartInEmptyFolder();
};

void StartupTest::firstStartInEmptyFolder()
{
    TestProgram program;
    program.start();
    program.show();
    QCOMPARE(program.form1()->windowTitle(), QStringLiteral("Tevrin 1.2  (Вход не выполнен)"));
    for (const char* name : {"soklan", "database", "nalogi", "zakazi"})
        QVERIFY(QDir(program.path(QStringLiteral("\\") + QString::fromLatin1(name))).exists());
    auto* pages = program.find<QTabWidget>(QStringLiteral("PageControl1"));
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSheet7"));
    QVERIFY(program.dialogs.boxes.isEmpty());
}

TEVRIN_TEST_MAIN(StartupTest)
#include "test_startup.moc"
