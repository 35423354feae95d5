#pragma once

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

// One value per input, indexed by InputField.
template <typename T> using PerInput = std::array<T, kInputFieldCount>;

} // namespace statcalc
