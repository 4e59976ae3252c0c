#pragma once

#include <QList>
#include <QPixmap>
#include <QString>

// Qt's Fusion style frames every group box with a picture from Qt's own resources. Loaded the
// ordinary way, the first such load opens every image-format plugin to ask whether it reads
// PNG, a cost the first frame pays. Read here with the built-in reader alone, the pictures wait
// in the pixmap cache under the key by which a load of the same file looks them up first.
// Returns what was put there (nothing for another style).
QList<QPixmap> preloadStylePictures(const QString& styleName);
