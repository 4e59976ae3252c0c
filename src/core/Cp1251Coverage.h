#pragma once

#include <QString>
#include <QStringList>

// Which characters code page 1251 can hold. Every stored text is written in it, and a
// character it lacks is stored as "?".

// The characters of `text` that have no byte in code page 1251, each once, in the order they
// first appear (a character outside the basic plane is one entry of two code units).
QStringList charactersOutsideCp1251(QStringView text);

bool fitsCp1251(QStringView text);
