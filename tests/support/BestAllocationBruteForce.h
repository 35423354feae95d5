#pragma once

// The best allocation the slow way, to hold the fast one against: every way of buying levels on
// top of the typed ones is valued on its own, from its totals, and compared with the best so far.

#include "model/DamageFactor.h"
#include "model/LevelRules.h"
#include "search/AllocationSearch.h"
#include "search/ResultText.h"
#include "search/StatInputs.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace statcalc::testing {

struct BruteForceBest
{
    PerStat<std::int32_t> levelsBought{};
    std::int32_t cost = 0;
    Extended finalFactor;
    std::vector<float> increaseByBudget;
};

inline BruteForceBest bruteForceBest(TargetKind target, const StatInputs& inputs)
{
    // Each stat's total and the points spent after each number of levels bought, up to 10 held.
    PerStat<std::vector<float>> totals;
    PerStat<std::vector<std::int32_t>> costs;
    const PerStat<float> typed{inputs.critRate, inputs.critDamage, inputs.ignoreDefence,
                               inputs.damage, inputs.bossDamage};
    for (const StatKind stat : kAllStats) {
        const std::size_t s = indexOf(stat);
        totals[s] = {typed[s]};
        costs[s] = {0};
        for (std::int32_t held = inputs.levelsHeld[s]; held >= 0 && held < 10; ++held) {
            totals[s].push_back(boughtLevelTotal(target, stat, totals[s].back(), held));
            costs[s].push_back(costs[s].back() + *nextLevelCost(held));
        }
    }
    // Each factor part depends on its own stats' totals alone, so it is formed once for each
    // combination of their levels; every allocation is then valued from its three parts.
    const double monsterFraction = roundedMonsterFraction(inputs.monsterDefence);
    std::vector<std::vector<float>> damageParts(totals[3].size());
    for (std::size_t plain = 0; plain < totals[3].size(); ++plain)
        for (std::size_t boss = 0; boss < totals[4].size(); ++boss)
            damageParts[plain].push_back(
                damageStatFactor(damageSum(target, totals[3][plain], totals[4][boss])));
    std::vector<float> defenceParts;
    for (const float total : totals[2])
        defenceParts.push_back(defenceFactor(total, monsterFraction));
    std::vector<std::vector<float>> critParts(totals[0].size());
    for (std::size_t rate = 0; rate < totals[0].size(); ++rate)
        for (const float critDamage : totals[1])
            critParts[rate].push_back(critFactor(totals[0][rate], critMultiplier(critDamage)));
    const auto valueOf = [&](const PerStat<std::size_t>& bought) {
        const float product = static_cast<float>(
            static_cast<Extended>(damageParts[bought[3]][bought[4]]) * defenceParts[bought[2]]);
        return finalFactor(product, critParts[bought[0]][bought[1]]);
    };

    const std::int32_t everything =
        costs[0].back() + costs[1].back() + costs[2].back() + costs[3].back() + costs[4].back();
    const std::int32_t budget = std::clamp(inputs.statPoints, 0, everything);
    struct Found
    {
        Extended value;
        std::int32_t cost;
        PerStat<std::int32_t> bought;
    };
    std::optional<Found> best;
    // The best value that costs exactly so many points, for the series.
    std::vector<std::optional<Extended>> bestAtCost(static_cast<std::size_t>(everything) + 1);
    PerStat<std::size_t> at{};
    for (at[0] = 0; at[0] < totals[0].size(); ++at[0])
        for (at[1] = 0; at[1] < totals[1].size(); ++at[1])
            for (at[2] = 0; at[2] < totals[2].size(); ++at[2])
                for (at[3] = 0; at[3] < totals[3].size(); ++at[3])
                    for (at[4] = 0; at[4] < totals[4].size(); ++at[4]) {
                        Found candidate{valueOf(at), 0, {}};
                        for (std::size_t s = 0; s < kStatCount; ++s) {
                            candidate.cost += costs[s][at[s]];
                            candidate.bought[s] = static_cast<std::int32_t>(at[s]);
                        }
                        if (candidate.value != candidate.value)
                            continue;
                        auto& atCost = bestAtCost[static_cast<std::size_t>(candidate.cost)];
                        if (!atCost || candidate.value > *atCost)
                            atCost = candidate.value;
                        if (candidate.cost > budget)
                            continue;
                        const bool wins =
                            !best || candidate.value > best->value ||
                            (candidate.value == best->value &&
                             (candidate.cost < best->cost ||
                              (candidate.cost == best->cost && candidate.bought < best->bought)));
                        if (wins)
                            best = candidate;
                    }

    BruteForceBest result;
    if (best) {
        result.levelsBought = best->bought;
        result.cost = best->cost;
        result.finalFactor = best->value;
    } else {
        result.finalFactor = valueOf({});
    }
    const float startFactor = initialFactor(target, inputs);
    std::optional<Extended> within;
    for (std::int32_t spent = 0; spent <= budget; ++spent) {
        const auto& atCost = bestAtCost[static_cast<std::size_t>(spent)];
        if (atCost && (!within || *atCost > *within))
            within = atCost;
        result.increaseByBudget.push_back(
            increasePercent(startFactor, within ? *within : valueOf({})));
    }
    return result;
}

} // namespace statcalc::testing
