#include "model/LevelRules.h"

#include "model/GameConstants.h"

namespace statcalc {

namespace {

// Critical rate and boss damage take the larger step from the seventh level on.
constexpr std::int32_t kLevelsAtSmallStep = 6;

} // namespace

std::optional<std::int32_t> nextLevelCost(std::int32_t levelsHeld)
{
    if (levelsHeld < 0 || static_cast<std::size_t>(levelsHeld) >= LevelCostTable.size())
        return std::nullopt;
    return LevelCostTable[static_cast<std::size_t>(levelsHeld)];
}

Extended nextLevelTotal(StatKind stat, float total, std::int32_t levelsHeld)
{
    const bool smallStep = levelsHeld < kLevelsAtSmallStep;
    switch (stat) {
    case StatKind::CritRate:
        return static_cast<Extended>(total) + (smallStep ? 1 : 2);
    case StatKind::CritDamage:
        return static_cast<Extended>(total) + 1;
    case StatKind::IgnoreDefence: {
        // The base is derived afresh every time and never stored; the new total is rounded to
        // float here because that is the value both weighed and bought.
        const Extended base = baseIgnoreDefence(total, levelsHeld);
        return static_cast<float>((kIgnoreDefencePerLevel * (100 - base)) *
                                      (static_cast<Extended>(levelsHeld) + 1) +
                                  base);
    }
    case StatKind::Damage:
        return static_cast<Extended>(total) + 3;
    case StatKind::BossDamage:
        return static_cast<Extended>(total) + (smallStep ? 3 : 4);
    }
    return total;
}

float boughtLevelTotal(TargetKind target, StatKind stat, float total, std::int32_t levelsHeld)
{
    if (target == TargetKind::Normal && stat == StatKind::BossDamage)
        return total;
    return static_cast<float>(nextLevelTotal(stat, total, levelsHeld));
}

float baseIgnoreDefence(float total, std::int32_t levelsHeld)
{
    // 3 * levelsHeld is an integer product; it is formed in 64 bits so that no typed count
    // overflows. Only the quotient is rounded to float.
    const Extended levelsShare = static_cast<Extended>(std::int64_t{3} * levelsHeld);
    return static_cast<float>((total - levelsShare) / (1 - levelsHeld * kIgnoreDefencePerLevel));
}

} // namespace statcalc
