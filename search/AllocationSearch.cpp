#include "search/AllocationSearch.h"

#include "model/DamageFactor.h"
#include "model/LevelRules.h"
#include "model/TargetKind.h"

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace statcalc {

namespace {

// The boss search keeps its points as a float, the normal search as an int; the two differ in
// rounding once the pool passes 2^24.
template <TargetKind target>
using PointPool = std::conditional_t<target == TargetKind::Boss, float, std::int32_t>;

struct SearchState
{
    PerStat<float> totals{};
    PerStat<std::int32_t> levelsHeld{};
};

// The factor parts of the current state, recomputed at the start of every step.
struct StepValues
{
    float damageStatFactor;
    float defenceFactor;
    float critMultiplier;
    float critFactor;
    // factorProduct is exact at extended precision; the CritRate and CritDamage candidates and
    // the final factor use its float rounding, currentFactor the exact value. Zero gains thus
    // come out as tiny numbers of either sign, which the strict choice has to live with.
    Extended factorProduct;
    float roundedProduct;
    Extended currentFactor;
};

float totalOf(const SearchState& state, StatKind stat)
{
    return state.totals[indexOf(stat)];
}

Extended nextTotalOf(const SearchState& state, StatKind stat)
{
    return nextLevelTotal(stat, totalOf(state, stat), state.levelsHeld[indexOf(stat)]);
}

StepValues stepValues(TargetKind target, const SearchState& state, double monsterFraction)
{
    StepValues v{};
    v.damageStatFactor = damageStatFactor(
        damageSum(target, totalOf(state, StatKind::Damage), totalOf(state, StatKind::BossDamage)));
    v.defenceFactor = defenceFactor(totalOf(state, StatKind::IgnoreDefence), monsterFraction);
    v.critMultiplier = critMultiplier(totalOf(state, StatKind::CritDamage));
    v.critFactor = critFactor(totalOf(state, StatKind::CritRate), v.critMultiplier);
    v.factorProduct = static_cast<Extended>(v.damageStatFactor) * v.defenceFactor;
    v.roundedProduct = static_cast<float>(v.factorProduct);
    v.currentFactor = v.critFactor * v.factorProduct;
    return v;
}

// The factor that one more level of the stat would give, all else unchanged, in the grouping
// that each stat's factor part calls for.
Extended candidateFactor(TargetKind target, StatKind stat, const SearchState& state,
                         const StepValues& v, double monsterFraction)
{
    const auto withDamageSum = [&v](std::int32_t sum) {
        return (static_cast<Extended>(damageStatFactor(sum)) * v.defenceFactor) * v.critFactor;
    };
    switch (stat) {
    case StatKind::CritRate:
        return critFactor(nextTotalOf(state, stat), v.critMultiplier) *
               static_cast<Extended>(v.roundedProduct);
    case StatKind::CritDamage:
        return critFactor(totalOf(state, StatKind::CritRate),
                          critMultiplier(nextTotalOf(state, stat))) *
               static_cast<Extended>(v.roundedProduct);
    case StatKind::IgnoreDefence:
        return (static_cast<Extended>(v.damageStatFactor) *
                defenceFactor(nextTotalOf(state, stat), monsterFraction)) *
               v.critFactor;
    case StatKind::Damage:
        return withDamageSum(
            damageSum(target, nextTotalOf(state, stat), totalOf(state, StatKind::BossDamage)));
    case StatKind::BossDamage:
        // Against a normal monster the level changes no factor part; its gain is only what the
        // two products' rounding leaves.
        if (target == TargetKind::Normal)
            return v.critFactor * static_cast<Extended>(v.roundedProduct);
        return withDamageSum(
            damageSum(target, totalOf(state, StatKind::Damage), nextTotalOf(state, stat)));
    }
    return v.currentFactor;
}

struct Choice
{
    StatKind stat;
    std::int32_t cost;
};

// The stat whose next level gains most per point. Equal gains go to the stat that comes first,
// and NaN never wins. Stats without a price are no candidates; none may be left.
std::optional<Choice> chooseStat(TargetKind target, const SearchState& state, const StepValues& v,
                                 double monsterFraction)
{
    std::optional<Choice> best;
    float bestGain = 0;
    for (const StatKind stat : kAllStats) {
        const std::optional<std::int32_t> cost = nextLevelCost(state.levelsHeld[indexOf(stat)]);
        if (!cost)
            continue;
        const Extended gain =
            candidateFactor(target, stat, state, v, monsterFraction) - v.currentFactor;
        const float gainPerPoint =
            static_cast<float>(gain / static_cast<Extended>(static_cast<float>(*cost)));
        if (!best || gainPerPoint > bestGain) {
            best = Choice{stat, *cost};
            bestGain = gainPerPoint;
        }
    }
    return best;
}

template <TargetKind target> bool canPay(PointPool<target> points, std::int32_t cost)
{
    // Written as "not less" so that an unordered comparison ends the search, too.
    return !(points < static_cast<PointPool<target>>(cost));
}

template <TargetKind target> PointPool<target> pay(PointPool<target> points, std::int32_t cost)
{
    if constexpr (target == TargetKind::Boss)
        return static_cast<float>(static_cast<Extended>(points) - cost);
    else
        return points - cost; // cannot overflow: points >= cost >= 1
}

void buyLevel(TargetKind target, StatKind stat, SearchState& state)
{
    float& total = state.totals[indexOf(stat)];
    std::int32_t& levels = state.levelsHeld[indexOf(stat)];
    total = boughtLevelTotal(target, stat, total, levels);
    ++levels;
}

Extended finalFactorOf(const StepValues& v)
{
    return finalFactor(v.roundedProduct, v.critFactor);
}

template <TargetKind target> SearchResult runSearch(const StatInputs& inputs)
{
    SearchState state;
    state.totals[indexOf(StatKind::CritRate)] = inputs.critRate;
    state.totals[indexOf(StatKind::CritDamage)] = inputs.critDamage;
    state.totals[indexOf(StatKind::IgnoreDefence)] = inputs.ignoreDefence;
    state.totals[indexOf(StatKind::Damage)] = inputs.damage;
    state.totals[indexOf(StatKind::BossDamage)] =
        target == TargetKind::Boss ? inputs.bossDamage : 0.0f;
    state.levelsHeld = inputs.levelsHeld;

    // The initial factor takes the monster's fraction unrounded; the steps take it as a double.
    const double monsterFraction = roundedMonsterFraction(inputs.monsterDefence);

    auto points = static_cast<PointPool<target>>(inputs.statPoints);
    std::vector<SearchStep> steps;
    // Every pass buys a level or ends; a stat stops being a candidate once it is past the cost
    // table, so at most 11 levels per stat are bought, whatever the points.
    StepValues v = stepValues(target, state, monsterFraction);
    for (;;) {
        const std::optional<Choice> choice = chooseStat(target, state, v, monsterFraction);
        const bool bought = choice && canPay<target>(points, choice->cost);
        if (bought) {
            points = pay<target>(points, choice->cost);
            buyLevel(target, choice->stat, state);
            v = stepValues(target, state, monsterFraction);
        }
        if (choice) {
            steps.push_back(SearchStep{choice->stat, bought,
                                       state.levelsHeld[indexOf(choice->stat)], choice->cost,
                                       points, finalFactorOf(v)});
        }
        if (!bought) {
            return SearchResult{state.levelsHeld, points, initialFactor(target, inputs),
                                finalFactorOf(v), std::move(steps)};
        }
    }
}

} // namespace

float initialFactor(TargetKind target, const StatInputs& inputs)
{
    return static_cast<float>(damageFactor(damageSum(target, inputs.damage, inputs.bossDamage),
                                           inputs.ignoreDefence, inputs.critRate, inputs.critDamage,
                                           inputs.monsterDefence));
}

SearchResult runBossSearch(const StatInputs& inputs)
{
    return runSearch<TargetKind::Boss>(inputs);
}

SearchResult runNormalSearch(const StatInputs& inputs)
{
    return runSearch<TargetKind::Normal>(inputs);
}

} // namespace statcalc
