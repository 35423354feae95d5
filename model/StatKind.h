#pragma once

#include <array>
#include <cstddef>

namespace statcalc {

// The five stats that levels are bought in. The order is the search's candidate order, and it
// breaks ties: an equal gain goes to the stat that comes first. The number is what the boss
// search writes to the debug output.
enum class StatKind
{
    CritRate = 0,
    CritDamage = 1,
    IgnoreDefence = 2,
    Damage = 3,
    BossDamage = 4,
};

inline constexpr std::size_t kStatCount = 5;

inline constexpr std::array<StatKind, kStatCount> kAllStats{
    StatKind::CritRate, StatKind::CritDamage, StatKind::IgnoreDefence, StatKind::Damage,
    StatKind::BossDamage};

constexpr std::size_t indexOf(StatKind stat)
{
    return static_cast<std::size_t>(stat);
}

// One value per stat, indexed by StatKind.
template <typename T> using PerStat = std::array<T, kStatCount>;

} // namespace statcalc
