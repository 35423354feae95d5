#pragma once

#include "model/StatKind.h"
#include "model/TargetKind.h"
#include "number/Extended.h"

#include <array>
#include <cstdint>
#include <optional>

namespace statcalc {

// Points that the next level of a stat costs, indexed by the levels of that stat already held.
// The same table serves all five stats. 9999 is a price that an ordinary pool never reaches, so
// 10 levels is the top in practice.
inline constexpr std::array<std::int32_t, 11> LevelCostTable{1,  2,  4,  8,  10,  15,
                                                             20, 25, 30, 35, 9999};

// The price of the next level, or none when levelsHeld lies outside the table (a typed negative
// or large count, or one bought past the top): such a stat cannot be bought.
std::optional<std::int32_t> nextLevelCost(std::int32_t levelsHeld);

// A stat's total after one more level, at extended precision. The ignore-defence total is
// already rounded to float; the others are left unrounded, as the searches weigh them, and
// become float only when the level is bought.
Extended nextLevelTotal(StatKind stat, float total, std::int32_t levelsHeld);

// A stat's total once one more level is bought: its next total rounded to float. Against a normal
// monster a boss damage level changes no total; it only costs its points.
float boughtLevelTotal(TargetKind target, StatKind stat, float total, std::int32_t levelsHeld);

// The ignore-defence total without the levels' share. Each level carries 3 %, and the levels
// combine with the rest multiplicatively: 1 - total/100 = (1 - base/100) * (1 - 0.03 * levels).
// A total below the levels' share alone gives a negative base, which is used as it is.
float baseIgnoreDefence(float total, std::int32_t levelsHeld);

} // namespace statcalc
