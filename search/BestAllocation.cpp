#include "search/BestAllocation.h"

#include "model/DamageFactor.h"
#include "model/LevelRules.h"
#include "search/AllocationSearch.h"
#include "search/ResultText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace statcalc {

namespace {

// Allocations stop at the last level the cost table prices below its 9999.
constexpr std::int32_t kTopLevel = 10;

// What one stat can still buy on top of its typed levels: its total and the points spent after
// each number of levels bought. A typed count outside 0 to 10 buys nothing.
struct StatPath
{
    std::int32_t mostBought = 0;
    std::array<float, kTopLevel + 1> total{};
    std::array<std::int32_t, kTopLevel + 1> cost{};
};

StatPath statPath(TargetKind target, StatKind stat, float typedTotal, std::int32_t typedLevels)
{
    StatPath path;
    path.total[0] = typedTotal;
    if (typedLevels < 0 || typedLevels > kTopLevel)
        return path;
    path.mostBought = kTopLevel - typedLevels;
    for (std::int32_t bought = 0; bought < path.mostBought; ++bought) {
        const std::int32_t held = typedLevels + bought;
        const auto at = static_cast<std::size_t>(bought);
        path.total[at + 1] = boughtLevelTotal(target, stat, path.total[at], held);
        path.cost[at + 1] = path.cost[at] + *nextLevelCost(held);
    }
    return path;
}

// Levels bought in some of the stats, what they cost, and the float part of the final factor
// they decide: the crit part for critical rate and damage, the rounded product of the damage and
// defence parts for the other three. The final factor is the product of one of each.
struct Part
{
    PerStat<std::int32_t> bought{};
    std::int32_t cost = 0;
    float factor = 0;
};

bool isNaN(float value)
{
    return value != value;
}

// Fewer points first, then fewer levels in the stat that comes first: of parts, and of whole
// allocations.
template <typename Levels> bool cheaper(const Levels& a, const Levels& b)
{
    return a.cost != b.cost ? a.cost < b.cost : a.bought < b.bought;
}

// For each budget, the part within it whose factor comes first by higher (or lower) value, then
// by cheaper; none where no part with a factor that is a number fits.
std::vector<std::optional<std::size_t>> bestByBudget(const std::vector<Part>& parts,
                                                     std::int32_t mostCost, bool higher)
{
    const auto precedes = [&parts, higher](std::size_t a, std::size_t b) {
        const float x = parts[a].factor;
        const float y = parts[b].factor;
        if (x != y)
            return higher ? x > y : x < y;
        return cheaper(parts[a], parts[b]);
    };
    std::vector<std::optional<std::size_t>> best(static_cast<std::size_t>(mostCost) + 1);
    for (std::size_t index = 0; index < parts.size(); ++index) {
        std::optional<std::size_t>& atCost = best[static_cast<std::size_t>(parts[index].cost)];
        if (!isNaN(parts[index].factor) && (!atCost || precedes(index, *atCost)))
            atCost = index;
    }
    for (std::size_t budget = 1; budget < best.size(); ++budget) {
        const std::optional<std::size_t> within = best[budget - 1];
        if (within && (!best[budget] || precedes(*within, *best[budget])))
            best[budget] = within;
    }
    return best;
}

// The cheapest part whose factor passes the test.
template <typename Test>
std::optional<std::size_t> cheapestWhere(const std::vector<Part>& parts, Test test)
{
    std::optional<std::size_t> best;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        if (test(parts[index].factor) && (!best || cheaper(parts[index], parts[*best])))
            best = index;
    }
    return best;
}

// An allocation: a crit part and a damage-and-defence part together.
struct Candidate
{
    Extended value;
    std::int32_t cost;
    PerStat<std::int32_t> bought;
};

Candidate combined(const Part& crit, const Part& rest)
{
    Candidate candidate{finalFactor(rest.factor, crit.factor), crit.cost + rest.cost, {}};
    for (std::size_t stat = 0; stat < kStatCount; ++stat)
        candidate.bought[stat] = crit.bought[stat] + rest.bought[stat];
    return candidate;
}

bool better(const Candidate& a, const Candidate& b)
{
    if (a.value != b.value)
        return a.value > b.value;
    return cheaper(a, b);
}

// Every allocation is a crit part times a rest part, and both factors are floats, so the final
// factor is their exact product at extended precision: for a crit factor that is finite and not
// zero it orders the rest parts strictly by their own factor, reversed when it is negative. So
// the best rest part within a budget is looked up in a table, for all budgets at once. A crit
// factor of zero or an infinity makes every rest factor of one sign class (finite; positive;
// negative) worth the same, so the cheapest of the class wins there; NaN makes every product NaN.
class Allocations
{
public:
    Allocations(TargetKind target, const StatInputs& inputs)
    {
        const double monsterFraction = roundedMonsterFraction(inputs.monsterDefence);
        const auto path = [&](StatKind stat, float total) {
            return statPath(target, stat, total, inputs.levelsHeld[indexOf(stat)]);
        };
        const StatPath critRate = path(StatKind::CritRate, inputs.critRate);
        const StatPath critDamage = path(StatKind::CritDamage, inputs.critDamage);
        const StatPath ignoreDefence = path(StatKind::IgnoreDefence, inputs.ignoreDefence);
        const StatPath damage = path(StatKind::Damage, inputs.damage);
        const StatPath bossDamage = path(StatKind::BossDamage, inputs.bossDamage);

        for (std::int32_t rate = 0; rate <= critRate.mostBought; ++rate) {
            for (std::int32_t multiple = 0; multiple <= critDamage.mostBought; ++multiple) {
                const auto r = static_cast<std::size_t>(rate);
                const auto m = static_cast<std::size_t>(multiple);
                critParts.push_back(
                    Part{{rate, multiple, 0, 0, 0},
                         critRate.cost[r] + critDamage.cost[m],
                         critFactor(critRate.total[r], critMultiplier(critDamage.total[m]))});
            }
        }
        for (std::int32_t defence = 0; defence <= ignoreDefence.mostBought; ++defence) {
            const auto d = static_cast<std::size_t>(defence);
            const float defencePart = defenceFactor(ignoreDefence.total[d], monsterFraction);
            for (std::int32_t plain = 0; plain <= damage.mostBought; ++plain) {
                for (std::int32_t boss = 0; boss <= bossDamage.mostBought; ++boss) {
                    const auto p = static_cast<std::size_t>(plain);
                    const auto b = static_cast<std::size_t>(boss);
                    const float damagePart =
                        damageStatFactor(damageSum(target, damage.total[p], bossDamage.total[b]));
                    // Rounded as the search rounds it before the crit part multiplies it.
                    const auto product =
                        static_cast<float>(static_cast<Extended>(damagePart) * defencePart);
                    restParts.push_back(
                        Part{{0, 0, defence, plain, boss},
                             ignoreDefence.cost[d] + damage.cost[p] + bossDamage.cost[b],
                             product});
                }
            }
        }
        mostRestCost = ignoreDefence.cost[static_cast<std::size_t>(ignoreDefence.mostBought)] +
                       damage.cost[static_cast<std::size_t>(damage.mostBought)] +
                       bossDamage.cost[static_cast<std::size_t>(bossDamage.mostBought)];
        mostCost = mostRestCost + critRate.cost[static_cast<std::size_t>(critRate.mostBought)] +
                   critDamage.cost[static_cast<std::size_t>(critDamage.mostBought)];
        highestWithin = bestByBudget(restParts, mostRestCost, true);
        lowestWithin = bestByBudget(restParts, mostRestCost, false);
        highestChanges = changesOf(highestWithin);
        lowestChanges = changesOf(lowestWithin);
        cheapestFinite = cheapestWhere(restParts, [](float f) { return std::isfinite(f); });
        cheapestPositive = cheapestWhere(restParts, [](float f) { return f > 0; });
        cheapestNegative = cheapestWhere(restParts, [](float f) { return f < 0; });
    }

    // What buying every level costs; no budget beyond it buys more.
    std::int32_t everythingCost() const { return mostCost; }

    // The best allocation that costs at most the budget (at least 0): buying nothing where no
    // allocation's factor is a number.
    Candidate bestWithin(std::int32_t budget) const
    {
        std::optional<Candidate> best;
        for (const Part& crit : critParts) {
            if (crit.cost > budget)
                continue;
            const std::optional<std::size_t> rest = bestRest(crit.factor, budget - crit.cost);
            if (!rest)
                continue;
            const Candidate candidate = combined(crit, restParts[*rest]);
            if (!best || better(candidate, *best))
                best = candidate;
        }
        // The first part of each list buys nothing.
        return best ? *best : combined(critParts.front(), restParts.front());
    }

    // The best allocation's factor within every budget from 0 up to the given one (at most
    // everythingCost()). Each crit part's best factor grows with the budget, and changes only
    // where its best rest part does, so each part's factor is formed once per change and the
    // budgets take the largest of those that they reach.
    std::vector<Extended> bestFactors(std::int32_t budget) const
    {
        std::vector<std::optional<Extended>> reached(static_cast<std::size_t>(budget) + 1);
        const auto reach = [&](const Part& crit, std::optional<std::size_t> rest) {
            if (!rest || crit.cost + restParts[*rest].cost > budget)
                return;
            const Extended value = finalFactor(restParts[*rest].factor, crit.factor);
            auto& at = reached[static_cast<std::size_t>(crit.cost + restParts[*rest].cost)];
            if (!at || value > *at)
                at = value;
        };
        for (const Part& crit : critParts) {
            if (isNaN(crit.factor))
                continue;
            if (crit.factor == 0) {
                reach(crit, cheapestFinite);
            } else if (std::isinf(crit.factor)) {
                reach(crit, cheapestPositive);
                reach(crit, cheapestNegative);
            } else {
                for (const std::size_t rest : crit.factor > 0 ? highestChanges : lowestChanges)
                    reach(crit, rest);
            }
        }
        const Extended nothing = combined(critParts.front(), restParts.front()).value;
        std::vector<Extended> best;
        std::optional<Extended> within;
        for (const std::optional<Extended>& at : reached) {
            if (at && (!within || *at > *within))
                within = at;
            best.push_back(within ? *within : nothing);
        }
        return best;
    }

private:
    // The rest parts where a table of the best within each budget changes, in budget order.
    static std::vector<std::size_t> changesOf(const std::vector<std::optional<std::size_t>>& table)
    {
        std::vector<std::size_t> changes;
        for (const std::optional<std::size_t>& entry : table) {
            if (entry && (changes.empty() || changes.back() != *entry))
                changes.push_back(*entry);
        }
        return changes;
    }

    std::optional<std::size_t> bestRest(float critPart, std::int32_t budget) const
    {
        const auto within = [budget, this](std::optional<std::size_t> index) {
            return index && restParts[*index].cost <= budget ? index : std::nullopt;
        };
        if (isNaN(critPart))
            return std::nullopt;
        if (critPart == 0)
            return within(cheapestFinite);
        if (std::isinf(critPart)) {
            const std::optional<std::size_t> same =
                within(critPart > 0 ? cheapestPositive : cheapestNegative);
            return same ? same : within(critPart > 0 ? cheapestNegative : cheapestPositive);
        }
        const auto at = static_cast<std::size_t>(std::min(budget, mostRestCost));
        return critPart > 0 ? highestWithin[at] : lowestWithin[at];
    }

    std::vector<Part> critParts;
    std::vector<Part> restParts;
    std::int32_t mostRestCost = 0;
    std::int32_t mostCost = 0;
    std::vector<std::optional<std::size_t>> highestWithin;
    std::vector<std::optional<std::size_t>> lowestWithin;
    std::vector<std::size_t> highestChanges;
    std::vector<std::size_t> lowestChanges;
    std::optional<std::size_t> cheapestFinite;
    std::optional<std::size_t> cheapestPositive;
    std::optional<std::size_t> cheapestNegative;
};

} // namespace

BestAllocation bestAllocation(TargetKind target, const StatInputs& inputs)
{
    const Allocations allocations(target, inputs);
    const float startFactor = initialFactor(target, inputs);
    // No allocation but buying nothing fits no points or fewer; no budget beyond buying
    // everything buys more.
    const std::int32_t budget = std::clamp(inputs.statPoints, 0, allocations.everythingCost());

    BestAllocation best;
    for (const Extended factor : allocations.bestFactors(budget))
        best.increaseByBudget.push_back(increasePercent(startFactor, factor));
    const Candidate chosen = allocations.bestWithin(budget);
    best.levelsBought = chosen.bought;
    best.cost = chosen.cost;
    for (std::size_t stat = 0; stat < kStatCount; ++stat)
        best.result.levelsHeld[stat] = inputs.levelsHeld[stat] + chosen.bought[stat];
    // The points left as each search holds them: a float against a boss, an int otherwise.
    if (target == TargetKind::Boss) {
        best.result.remainingPoints = static_cast<float>(
            static_cast<Extended>(static_cast<float>(inputs.statPoints)) - chosen.cost);
    } else {
        best.result.remainingPoints = inputs.statPoints - chosen.cost;
    }
    best.result.initialFactor = startFactor;
    best.result.finalFactor = chosen.value;
    return best;
}

} // namespace statcalc
