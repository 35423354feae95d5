#pragma once

#include "model/TargetKind.h"
#include "number/Extended.h"

#include <cstdint>

namespace statcalc {

// The damage factor is proportional to the expected damage of one hit. It is the product of four
// component factors, each rounded to float; the searches use the components on their own too.
// All percent values are plain numbers of percent (25 means 25 %). Real arguments are taken at
// whatever precision the caller holds them, since some candidate totals are passed unrounded.

// The integer sum of the damage percents that count: damage and boss damage enter as truncated
// integers, truncated afresh at every evaluation, and their sum saturates at the int range;
// against a normal monster boss damage does not count.
std::int32_t damageSum(TargetKind target, Extended damage, Extended bossDamage);

// 1 + s/100 for the sum of the damage percents that count (damageSum).
float damageStatFactor(std::int32_t damageSum);

// 1 - (1 - ignoreDefence/100) * monsterFraction, where monsterFraction is the monster's defence
// rate as a fraction (see monsterDefenceFraction).
float defenceFactor(Extended ignoreDefence, Extended monsterFraction);

// The multiple of a critical hit: 1.35 + critDamage/100.
float critMultiplier(Extended critDamage);

// The expected multiple over critical and normal hits. A rate of 100 or more (or NaN) always
// crits, so the result is the multiplier itself.
float critFactor(Extended critRate, float critMultiplier);

// The factor of a search's totals as the search values its end: the product of the damage and
// defence parts, rounded to float (roundedProduct), times the crit part, unrounded.
Extended finalFactor(float roundedProduct, float critFactor);

// monsterDefence/100, unrounded, as the factor of the typed stats takes it.
Extended monsterDefenceFraction(float monsterDefence);

// monsterDefence/100 rounded to double, as a search's steps and its final factor take it.
double roundedMonsterFraction(float monsterDefence);

// The whole factor of the typed stats, with the monster's fraction unrounded, for the sum of the
// damage percents that count (damageSum).
Extended damageFactor(std::int32_t damageSum, float ignoreDefence, float critRate, float critDamage,
                      float monsterDefence);

} // namespace statcalc
