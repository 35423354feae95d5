#include "search/StatInputs.h"

#include "number/TextToNumber.h"

namespace statcalc {

StatInputs parseStatInputs(const StatFieldTexts& texts)
{
    StatInputs inputs;
    inputs.damage = textToFloat(texts.damage);
    inputs.bossDamage = textToFloat(texts.bossDamage);
    inputs.ignoreDefence = textToFloat(texts.ignoreDefence);
    inputs.critRate = textToFloat(texts.critRate);
    inputs.critDamage = textToFloat(texts.critDamage);
    inputs.monsterDefence = textToFloat(texts.monsterDefence);
    for (const StatKind stat : kAllStats)
        inputs.levelsHeld[indexOf(stat)] = textToInt(texts.levelsHeld[indexOf(stat)]);
    inputs.statPoints = textToInt(texts.statPoints);
    return inputs;
}

} // namespace statcalc
