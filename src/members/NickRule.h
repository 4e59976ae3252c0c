#pragma once

#include <QString>

#include <optional>

// A nick is stored in the profile and names its file; one that the profile cannot hold as
// typed, or that Windows refuses as a file name, could never sign in. Nothing when the nick
// is fine, otherwise a Russian sentence naming the rule it breaks.
std::optional<QString> nickRefusal(const QString& nick);

namespace NickRule {
constexpr int MaxBytes = 100; // the profile's nick field
inline const QString Caption = QStringLiteral("Недопустимый ник");
}
