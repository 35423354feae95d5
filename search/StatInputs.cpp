#include "search/StatInputs.h"

namespace statcalc {

StatInputs parseStatInputs(const StatFieldTexts& texts)
{
    StatInputs inputs;
    inputs.damage = texts.damage.toFloat();
    inputs.bossDamage = texts.bossDamage.toFloat();
    inputs.ignoreDefence = texts.ignoreDefence.toFloat();
    inputs.critRate = texts.critRate.toFloat();
    inputs.critDamage = texts.critDamage.toFloat();
    inputs.monsterDefence = texts.monsterDefence.toFloat();
    for (const StatKind stat : kAllStats)
        inputs.levelsHeld[indexOf(stat)] = texts.levelsHeld[indexOf(stat)].toInt(nullptr, 10);
    inputs.statPoints = texts.statPoints.toInt(nullptr, 10);
    return inputs;
}

} // namespace statcalc
