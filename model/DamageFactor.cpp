#include "model/DamageFactor.h"

#include "model/GameConstants.h"
#include "model/IntegerConversion.h"

namespace statcalc {

std::int32_t damageSum(TargetKind target, Extended damage, Extended bossDamage)
{
    const std::int32_t damagePart = truncateToInt(damage);
    if (target == TargetKind::Normal)
        return damagePart;
    return saturatingAdd(damagePart, truncateToInt(bossDamage));
}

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

Extended finalFactor(float roundedProduct, float critFactor)
{
    return static_cast<Extended>(roundedProduct) * critFactor;
}

Extended monsterDefenceFraction(float monsterDefence)
{
    return monsterDefence * kPercent;
}

double roundedMonsterFraction(float monsterDefence)
{
    return static_cast<double>(monsterDefenceFraction(monsterDefence));
}

// The product of the first two parts, two floats, is exact at extended precision, so no grouping
// of the three parts gives another value.
Extended damageFactor(std::int32_t damageSum, float ignoreDefence, float critRate, float critDamage,
                      float monsterDefence)
{
    const Extended product = static_cast<Extended>(damageStatFactor(damageSum)) *
                             defenceFactor(ignoreDefence, monsterDefenceFraction(monsterDefence));
    return product * critFactor(critRate, critMultiplier(critDamage));
}

} // namespace statcalc
