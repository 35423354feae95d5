#pragma once

#include "number/ExtendedPrecision.h"

#include <cstdint>

namespace statcalc {

// The damage factor is proportional to the expected damage of one hit. It is the product of four
// component factors, each rounded to float; the searches use the components on their own too.
// All percent values are plain numbers of percent (25 means 25 %). Real arguments are taken at
// whatever precision the caller holds them, since some candidate totals are passed unrounded.

// 1 + s/100 for the integer sum of the damage percents that count.
float damageStatFactor(std::int32_t damageSum);

// 1 - (1 - ignoreDefence/100) * monsterFraction, where monsterFraction is the monster's defence
// rate as a fraction (see monsterDefenceFraction).
float defenceFactor(Extended ignoreDefence, Extended monsterFraction);

// The multiple of a critical hit: 1.35 + critDamage/100.
float critMultiplier(Extended critDamage);

// The expected multiple over critical and normal hits. A rate of 100 or more (or NaN) always
// crits, so the result is the multiplier itself.
float critFactor(Extended critRate, float critMultiplier);

// monsterDefence/100, unrounded.
Extended monsterDefenceFraction(float monsterDefence);

// The whole factor against a boss: damage and boss damage both count. The sum of the two
// saturates at the int range.
Extended bossDamageFactor(std::int32_t damage, std::int32_t bossDamage, float ignoreDefence,
                          float critRate, float critDamage, float monsterDefence);

// The whole factor against a normal monster: bossDamage is accepted and has no effect.
Extended normalDamageFactor(std::int32_t damage, std::int32_t bossDamage, float ignoreDefence,
                            float critRate, float critDamage, float monsterDefence);

} // namespace statcalc
