#include "ui/StylePictures.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmapCache>

namespace {

// Qt's own way of writing a number into a cache key: a fixed count of lower-case hex digits,
// lowest first.
QString keyHex(quint64 value, int digits)
{
    QString text(digits, u'0');
    for (int i = 0; i < digits; ++i, value >>= 4)
        text[i] = QLatin1Char("0123456789abcdef"[value & 15]);
    return text;
}

// The key a load of `path` into a new pixmap looks up before reading the file.
QString loadKey(const QFileInfo& file)
{
    constexpr quint64 plainPixmap = 0;
    return QStringLiteral("qt_pixmap") + file.absoluteFilePath()
           + keyHex(quint32(file.lastModified().toSecsSinceEpoch()), 8) + keyHex(quint64(file.size()), 16)
           + keyHex(plainPixmap, 8);
}

} // namespace

QList<QPixmap> preloadStylePictures(const QString& styleName)
{
    if (styleName.compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        return {};
    QList<QPixmap> kept;
    for (const QString& path : {QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png")}) {
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false); // the built-in reader, no plugin asked
        const QPixmap picture = QPixmap::fromImage(reader.read());
        if (picture.isNull())
            continue; // a Qt without the picture: its own load finds none either
        QPixmapCache::insert(loadKey(QFileInfo(path)), picture);
        kept.append(picture);
    }
    return kept;
}
