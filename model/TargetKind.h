#pragma once

namespace statcalc {

// What the search is run against. Against a boss, boss damage counts, the points are held as a
// float and the desktop writes every step's stat to the debug output; against a normal monster
// boss damage does not count, the points are an int and nothing is written.
enum class TargetKind
{
    Boss,
    Normal,
};

} // namespace statcalc
