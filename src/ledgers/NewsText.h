#pragma once

#include <QtGlobal>

// The most characters the news box takes. Far beyond any clan notice; a text beyond it would
// make the box sluggish, so it is refused whole, when opened and when saved alike, rather than
// stored where no one could open it.
constexpr qsizetype NewsCapacity = 1'000'000;
// The largest file such a text makes: every character a line break, stored as CR LF.
constexpr qint64 NewsFileBound = 2 * NewsCapacity;
