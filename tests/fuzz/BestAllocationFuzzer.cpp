// Turns arbitrary bytes into the twelve field texts and checks the best allocation of both
// targets against the slow way over every allocation (tests/support/BestAllocationBruteForce.h):
// the same levels, cost, factor and best increase within every budget, to the bit. And the
// search's answer never beats it, unless the search bought an eleventh level, which no allocation
// does, or its factor is not a number.

#include "model/LevelRules.h"
#include "search/AllocationSearch.h"
#include "search/BestAllocation.h"

#include "../support/BestAllocationBruteForce.h"
#include "FuzzedForm.h"

#include <cstdint>
#include <cstring>
#include <vector>

using namespace statcalc;
using statcalc::fuzzing::check;

namespace {

bool sameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

bool sameBits(Extended a, Extended b)
{
    return a.signAndExponent() == b.signAndExponent() && a.significand() == b.significand();
}

bool boughtPastTen(const SearchResult& search)
{
    for (const std::int32_t level : search.levelsHeld) {
        if (level > 10)
            return true;
    }
    return false;
}

void checkTarget(TargetKind target, const StatInputs& in, const SearchResult& search)
{
    const BestAllocation best = bestAllocation(target, in);
    const testing::BruteForceBest expected = testing::bruteForceBest(target, in);
    check(best.levelsBought == expected.levelsBought, "the levels are the brute force's");
    check(best.cost == expected.cost, "the cost is the brute force's");
    check(sameBits(best.result.finalFactor, expected.finalFactor),
          "the factor is the brute force's");
    check(sameBits(best.increaseByBudget, expected.increaseByBudget),
          "the series is the brute force's");
    const Extended searched = search.finalFactor;
    check(boughtPastTen(search) || searched != searched || !(searched > best.result.finalFactor),
          "the search's answer does not beat the best allocation");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const StatInputs in = parseStatInputs(fuzzing::fieldTextsOf(data, size));
    checkTarget(TargetKind::Boss, in, runBossSearch(in));
    checkTarget(TargetKind::Normal, in, runNormalSearch(in));
    return 0;
}
