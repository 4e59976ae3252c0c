#pragma once

#include <QtGlobal>

#include <vector>

// A longest common subsequence of two sequences of entry ids: for each base position, the
// position of its partner in `side`, or -1. Partners keep their order. Past a few thousand
// differences the part between the common start and end is taken as replaced whole, which
// keeps time and memory bounded on copies that share almost nothing.
std::vector<qsizetype> alignEntries(const std::vector<int>& base, const std::vector<int>& side);
