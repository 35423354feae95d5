#include "model/DamageFactor.h"

#include "model/IntegerConversion.h"

namespace statcalc {

namespace {

// The factor of a given damage sum, with the monster's fraction unrounded, as the initial factor
// of a search takes it. (dsf * df) is exact at extended precision, so the grouping
// critFactor * (df * dsf) of the normal variant gives the same value.
Extended factorOfSum(std::int32_t damageSum, float ignoreDefence, float critRate, float critDamage,
                     float monsterDefence)
{
    const Extended product = static_cast<Extended>(damageStatFactor(damageSum)) *
                             defenceFactor(ignoreDefence, monsterDefenceFraction(monsterDefence));
    return product * critFactor(critRate, critMultiplier(critDamage));
}

} // namespace

float damageStatFactor(std::int32_t damageSum)
{
    return static_cast<float>(damageSum * kPercent + 1);
}

float defenceFactor(Extended ignoreDefence, Extended monsterFraction)
{
    return static_cast<float>(1 - (1 - ignoreDefence * kPercent) * monsterFraction);
}

float critMultiplier(Extended critDamage)
{
    return static_cast<float>(critDamage * kPercent + kCritHitBase);
}

float critFactor(Extended critRate, float critMultiplier)
{
    if (!(critRate < 100))
        return critMultiplier;
    const Extended chance = critRate * kPercent;
    return static_cast<float>((1 - chance) + critMultiplier * chance);
}

Extended monsterDefenceFraction(float monsterDefence)
{
    return monsterDefence * kPercent;
}

Extended bossDamageFactor(std::int32_t damage, std::int32_t bossDamage, float ignoreDefence,
                          float critRate, float critDamage, float monsterDefence)
{
    return factorOfSum(saturatingAdd(damage, bossDamage), ignoreDefence, critRate, critDamage,
                       monsterDefence);
}

Extended normalDamageFactor(std::int32_t damage, std::int32_t /*bossDamage*/, float ignoreDefence,
                            float critRate, float critDamage, float monsterDefence)
{
    return factorOfSum(damage, ignoreDefence, critRate, critDamage, monsterDefence);
}

} // namespace statcalc
