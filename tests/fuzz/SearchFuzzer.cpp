// Turns arbitrary bytes into the twelve field texts, runs both searches and builds their reports,
// and checks what must hold for every input: the search ends within what the level rules allow,
// buys a level only when the points held pay for it, never lowers a level, and yields one
// message text of eight lines.

#include "model/LevelRules.h"
#include "search/AllocationSearch.h"
#include "search/ResultText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace statcalc;

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void check(bool holds, const char* what)
{
    if (!holds)
        fail(what);
}

// One field text per line of the input, in reading order; missing lines are empty fields.
StatFieldTexts fieldTextsOf(const std::uint8_t* data, std::size_t size)
{
    const QList<QByteArray> lines =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size))
            .split('\n');
    const auto field = [&lines](int index) {
        return index < lines.size() ? QString::fromUtf8(lines.at(index)).toStdU16String()
                                    : std::u16string();
    };
    StatFieldTexts texts;
    texts.damage = field(0);
    texts.bossDamage = field(1);
    texts.ignoreDefence = field(2);
    texts.critRate = field(3);
    texts.critDamage = field(4);
    for (std::size_t stat = 0; stat < kStatCount; ++stat)
        texts.levelsHeld[stat] = field(5 + static_cast<int>(stat));
    texts.statPoints = field(10);
    texts.monsterDefence = field(11);
    return texts;
}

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

// Replays the boss search's steps from its debug lines: each but a failing last one is a purchase
// that the points held must pay for.
void checkBossSteps(const StatInputs& in, const SearchResult& result, std::int64_t bought)
{
    const std::vector<std::u16string>& debugLines = result.debugMessages;
    const auto steps = static_cast<std::int64_t>(debugLines.size());
    check(steps == bought || steps == bought + 1,
          "one debug line per purchase, plus one for a failed purchase test");
    PerStat<std::int32_t> levels = in.levelsHeld;
    float points = static_cast<float>(in.statPoints);
    for (std::int64_t step = 0; step < steps; ++step) {
        const std::u16string& line = debugLines[static_cast<std::size_t>(step)];
        check(line.size() == 3 && line.front() == u'"' && line.back() == u'"' && line[1] >= u'0' &&
                  line[1] <= u'4',
              "a debug line is a stat number in quotes");
        const auto stat = static_cast<std::size_t>(line[1] - u'0');
        const std::optional<std::int32_t> cost = nextLevelCost(levels[stat]);
        check(cost.has_value(), "the chosen stat has a price");
        if (step == bought) {
            check(!(points >= static_cast<float>(*cost)),
                  "the search stops only when it cannot pay");
            break;
        }
        check(points >= static_cast<float>(*cost), "a purchase is paid for");
        points = static_cast<float>(static_cast<Extended>(points) - *cost);
        ++levels[stat];
    }
    if (steps == bought) {
        for (const std::int32_t level : levels)
            check(!nextLevelCost(level).has_value(),
                  "the search ends early only when nothing has a price");
    }
    check(levels == result.levelsHeld, "the replayed levels match the result");
    const float remaining = std::get<float>(result.remainingPoints);
    check(remaining == points || (remaining != remaining && points != points),
          "the replayed points match the result");
}

// The normal search keeps its points as an int: what it spent is exactly the price of the levels
// it bought.
void checkNormalPoints(const StatInputs& in, const SearchResult& result, std::int64_t bought)
{
    check(result.debugMessages.empty(), "the normal search writes nothing");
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
    checkBossSteps(in, boss, checkLevels(in, boss));
    checkReport(boss);

    const SearchResult normal = runNormalSearch(in);
    checkNormalPoints(in, normal, checkLevels(in, normal));
    checkReport(normal);
    return 0;
}
