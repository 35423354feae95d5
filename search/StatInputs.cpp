/*
 * Turns the form's texts into the numbers a search runs on, finding each by its InputField
 * position.
 */
#include "search/StatInputs.h"

#include "number/TextToNumber.h"

namespace statcalc {

StatInputs parseStatInputs(const StatFieldTexts& texts)
{
    const auto text = [&texts](InputField field) {
        // The view borrows from texts, which outlives every call here.
        return std::u16string_view(texts[indexOf(field)]);
    };
    StatInputs inputs;
    inputs.damage = textToFloat(text(InputField::Damage));
    inputs.bossDamage = textToFloat(text(InputField::BossDamage));
    inputs.ignoreDefence = textToFloat(text(InputField::IgnoreDefence));
    inputs.critRate = textToFloat(text(InputField::CritRate));
    inputs.critDamage = textToFloat(text(InputField::CritDamage));
    inputs.monsterDefence = textToFloat(text(InputField::MonsterDefence));
    // Relies on the level fields following StatKind's order: BossDamage, number 4, reads field 5 +
    // 4 = 9.
    for (const StatKind stat : kAllStats)
        inputs.levelsHeld[indexOf(stat)] = textToInt(text(levelsFieldOf(stat)));
    inputs.statPoints = textToInt(text(InputField::StatPoints));
    return inputs;
}

} // namespace statcalc
