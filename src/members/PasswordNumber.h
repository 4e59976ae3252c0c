#pragma once

#include <QString>

// The password as the profile keeps it: a number. A text that is not one is refused without
// being repeated, for it was typed into a masked field.
qint64 passwordNumber(const QString& typed);
