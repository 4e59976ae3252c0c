#pragma once

#include <QString>

// The two captions of the main window; the spaces are part of them.
namespace MainCaptions {
inline const QString NotSignedIn = QStringLiteral("Tevrin 1.2  (Вход не выполнен)");
inline const QString SignedInPrefix = QStringLiteral("Tevrin 1.2   Вы вошли как   ");
}
