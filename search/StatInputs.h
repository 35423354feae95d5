#pragma once

#include "model/StatKind.h"
#include "search/InputField.h"

#include <cstdint>
#include <string>

namespace statcalc {

// The twelve values of one search, as typed: the five current totals and the monster's defence
// rate in percent, the levels already bought in each stat and the points to spend.
struct StatInputs
{
    float damage = 0;
    float bossDamage = 0;
    float ignoreDefence = 0;
    float critRate = 0;
    float critDamage = 0;
    float monsterDefence = 0;
    PerStat<std::int32_t> levelsHeld{};
    std::int32_t statPoints = 0;
};

// The texts of the twelve fields, by InputField: UTF-16 code units as the form holds them.
using StatFieldTexts = PerInput<std::u16string>;

// Parses the field texts: totals with textToFloat, levels and points with textToInt. Nothing is
// validated; a text that does not parse reads as 0.
StatInputs parseStatInputs(const StatFieldTexts& texts);

} // namespace statcalc
