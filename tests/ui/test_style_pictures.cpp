#include "support/TestMain.h"

#include "ui/StylePictures.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QStyle>
#include <QStyleFactory>

namespace {

const QString GroupBoxFrame = QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");

// Whether this process has mapped any image-format plugin.
bool imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

} // namespace

class StylePicturesTest : public QObject {
    Q_OBJECT
private slots:
    void groupBoxIsFramedWithoutImagePlugins();
    void loadOfThePictureFindsItKept_data();
    void loadOfThePictureFindsItKept();
};

// First: once any picture is loaded the ordinary way, the plugins stay mapped.
void StylePicturesTest::groupBoxIsFramedWithoutImagePlugins()
{
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        QSKIP("no list of this process's mapped files here");
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
    QVERIFY(!imagePluginLoaded());
    QVERIFY(!preloadStylePictures(QStringLiteral("fusion")).isEmpty());
    QGroupBox box(QStringLiteral("Настройки FTP сервера для обмена данными"));
    box.resize(400, 200);
    const QImage painted = box.grab().toImage();
    QVERIFY(!imagePluginLoaded());
    // The frame was drawn: its top edge is not the window's colour.
    QVERIFY(painted.pixelColor(200, 197) != box.palette().color(QPalette::Window));
}

void StylePicturesTest::loadOfThePictureFindsItKept_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("kept");
    QTest::newRow("fusion") << QStringLiteral("fusion") << true;
    QTest::newRow("Fusion, as a style may name itself") << QStringLiteral("Fusion") << true;
    QTest::newRow("windows, which draws its frames itself") << QStringLiteral("windows") << false;
}

void StylePicturesTest::loadOfThePictureFindsItKept()
{
    QFETCH(QString, style);
    QFETCH(bool, kept);
    const QList<QPixmap> pictures = preloadStylePictures(style);
    QCOMPARE(pictures.size(), kept ? 1 : 0);
    if (!kept)
        return;
    QVERIFY(!pictures.first().isNull());
    // The style's own load gets the very pixmap kept, not a fresh read of the file.
    QCOMPARE(QPixmap(GroupBoxFrame).cacheKey(), pictures.first().cacheKey());
}

TEVRIN_TEST_MAIN(StylePicturesTest)
#include "test_style_pictures.moc"
