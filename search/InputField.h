#pragma once

#include "model/StatKind.h"

#include <array>
#include <cstddef>

namespace statcalc {

// The twelve inputs of a search, in the order the form is read and the keyboard goes through it:
// the five current totals, the levels already bought in each stat, the points to spend and the
// monster's defence rate.
enum class InputField
{
    Damage,
    BossDamage,
    IgnoreDefence,
    CritRate,
    CritDamage,
    CritRateLevels,
    CritDamageLevels,
    IgnoreDefenceLevels,
    DamageLevels,
    BossDamageLevels,
    StatPoints,
    MonsterDefence,
};

inline constexpr std::size_t kInputFieldCount = 12;

constexpr std::size_t indexOf(InputField field)
{
    return static_cast<std::size_t>(field);
}

// The field that takes the levels already bought in the stat: they come in StatKind's order.
constexpr InputField levelsFieldOf(StatKind stat)
{
    return static_cast<InputField>(indexOf(InputField::CritRateLevels) + indexOf(stat));
}

static_assert(levelsFieldOf(StatKind::BossDamage) == InputField::BossDamageLevels);

// One value per input, indexed by InputField.
template <typename T> using PerInput = std::array<T, kInputFieldCount>;

} // namespace statcalc
