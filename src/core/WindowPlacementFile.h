#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The file's text is the INI that QSettings wrote for the releases before: the geometry under
// [MainWindow] "geometry" as "@ByteArray(...)" with QSettings' escapes. The geometry it holds
// (empty when none), and the text that holds `geometry`, byte for byte as QSettings writes it,
// so that an older copy of the program reads it too.
QByteArray geometryInIni(QByteArrayView text);
QByteArray iniWithGeometry(const QByteArray& geometry);

// Whether Qt's saved geometry is whole: Qt reads one cut short as zeros, a window of one pixel.
bool isWholeGeometry(const QByteArray& geometry);
