// Turns arbitrary bytes into the twelve field texts, runs both searches and builds their reports,
// and checks what must hold for every input: the search ends within what the level rules allow,
// buys a level only when the points held pay for it, never lowers a level, and yields one
// message text of eight lines.

#include "model/LevelRules.h"
#include "search/AllocationSearch.h"
#include "search/ResultText.h"

#include "FuzzedForm.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <type_traits>

using namespace statcalc;
using statcalc::fuzzing::check;
using statcalc::fuzzing::fieldTextsOf;

namespace {

void checkReport(const SearchResult& result)
{
    const QStringList lines = QString::fromStdU16String(searchResultText(result)).split('\n');
    check(lines.size() == 8, "the report has eight lines");
    check(lines.at(6).isEmpty(), "the seventh line is empty");
    check(lines.at(7).endsWith('%'), "the report ends with the increase in percent");
}

// Levels bought per stat: never negative, at most the eleven the cost table prices, and none in a
// stat that started outside the table.
std::int64_t checkLevels(const StatInputs& in, const SearchResult& result)
{
    std::int64_t bought = 0;
    for (std::size_t stat = 0; stat < kStatCount; ++stat) {
        const std::int64_t delta = std::int64_t{result.levelsHeld[stat]} - in.levelsHeld[stat];
        check(delta >= 0, "no level is lowered");
        check(delta <= 11, "at most 11 levels per stat are bought");
        check(delta == 0 || nextLevelCost(in.levelsHeld[stat]).has_value(),
              "a stat without a price is never bought");
        bought += delta;
    }
    return bought;
}

// Replays a search's steps: each but a failing last one is a purchase that the points held must
// pay for, at the stat's next price; the boss search holds its points as a float, the normal one
// as an int.
template <typename Points>
void checkSteps(const StatInputs& in, const SearchResult& result, std::int64_t bought)
{
    const auto steps = static_cast<std::int64_t>(result.steps.size());
    check(steps == bought || steps == bought + 1,
          "one step per purchase, plus one for a failed purchase test");
    const auto samePoints = [](Points a, Points b) { return a == b || (a != a && b != b); };
    PerStat<std::int32_t> levels = in.levelsHeld;
    auto points = static_cast<Points>(in.statPoints);
    for (std::int64_t index = 0; index < steps; ++index) {
        const SearchStep& step = result.steps[static_cast<std::size_t>(index)];
        const std::size_t stat = indexOf(step.stat);
        const std::optional<std::int32_t> cost = nextLevelCost(levels[stat]);
        check(cost.has_value() && *cost == step.cost, "a step's cost is the stat's next price");
        check(step.bought == (index < bought), "every step but a last one is bought");
        check(step.bought == !(points < static_cast<Points>(step.cost)),
              "a level is bought exactly when the points pay for it");
        if (step.bought) {
            if constexpr (std::is_same_v<Points, float>)
                points = static_cast<float>(static_cast<Extended>(points) - step.cost);
            else
                points -= step.cost;
            ++levels[stat];
        }
        check(step.levelReached == levels[stat], "a step's level is the level held after it");
        check(samePoints(std::get<Points>(step.pointsLeft), points),
              "a step's points are those left after it");
    }
    if (steps == bought) {
        for (const std::int32_t level : levels)
            check(!nextLevelCost(level).has_value(),
                  "the search ends early only when nothing has a price");
    }
    check(levels == result.levelsHeld, "the replayed levels match the result");
    check(samePoints(std::get<Points>(result.remainingPoints), points),
          "the replayed points match the result");
}

// The normal search keeps its points as an int: what it spent is exactly the price of the levels
// it bought.
void checkNormalPoints(const StatInputs& in, const SearchResult& result, std::int64_t bought)
{
    std::int64_t spent = 0;
    for (std::size_t stat = 0; stat < kStatCount; ++stat) {
        for (std::int32_t level = in.levelsHeld[stat]; level < result.levelsHeld[stat]; ++level)
            spent += *nextLevelCost(level);
    }
    const std::int32_t remaining = std::get<std::int32_t>(result.remainingPoints);
    check(std::int64_t{in.statPoints} - spent == remaining, "the points spent are the prices paid");
    check(bought == 0 || remaining >= 0, "a purchase never leaves the points negative");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const StatInputs in = parseStatInputs(fieldTextsOf(data, size));

    const SearchResult boss = runBossSearch(in);
    checkSteps<float>(in, boss, checkLevels(in, boss));
    checkReport(boss);

    const SearchResult normal = runNormalSearch(in);
    const std::int64_t bought = checkLevels(in, normal);
    checkSteps<std::int32_t>(in, normal, bought);
    checkNormalPoints(in, normal, bought);
    checkReport(normal);
    return 0;
}
