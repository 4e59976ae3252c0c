#pragma once

#include <QByteArray>
#include <QString>

// A counted text field of N + 1 bytes: byte 0 the length, then the characters in code page 1251.
// A length byte above N is read as N: nothing is ever taken from outside the field.
QString readShortText(const QByteArray& record, int offset, int capacity);

// Keeps the first `capacity` characters; the bytes after the stored length stay as they were.
void writeShortText(QByteArray& record, int offset, int capacity, QStringView text);
