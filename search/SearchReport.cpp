/*
 * Carries one search from typed texts to finished report. The texts are parsed once, and the same
 * inputs feed the search for the target and, on request, the exact best allocation. Both results
 * go through the same text and rounding functions, so their figures can be set side by side.
 */
#include "search/SearchReport.h"

#include "number/FloatingPointScope.h"
#include "number/NumberToText.h"
#include "search/AllocationSearch.h"
#include "search/BestAllocation.h"
#include "search/ResultText.h"

#include <utility>

namespace statcalc {

namespace {

// The boss search tells each step's stat by its number; the normal search tells nothing.
std::vector<std::u16string> debugMessagesOf(TargetKind target, const std::vector<SearchStep>& steps)
{
    std::vector<std::u16string> messages;
    if (target == TargetKind::Boss) {
        for (const SearchStep& step : steps)
            messages.push_back(intToText(static_cast<std::int32_t>(step.stat)));
    }
    return messages;
}

bool isNaN(Extended value)
{
    // A NaN is the one value that differs from itself.
    return value != value;
}

AllocationComparison comparisonWith(TargetKind target, const StatInputs& inputs,
                                    const SearchResult& search)
{
    BestAllocation best = bestAllocation(target, inputs);
    AllocationComparison comparison;
    comparison.bestText = searchResultText(best.result);
    // Where no allocation's factor is a number, nothing beats the search either.
    comparison.searchIsBest =
        search.finalFactor >= best.result.finalFactor || isNaN(best.result.finalFactor);
    // Both increases are already in hundredths, so the shortfall matches the two printed figures:
    // 12.35 against 12.3 gives 0.05, the outer rounding removing float residue. It can be 0 while
    // searchIsBest is false, since that compares unrounded factors.
    const Extended searchIncrease = increasePercent(search.initialFactor, search.finalFactor);
    comparison.shortfall = roundedToHundredths(
        increasePercent(best.result.initialFactor, best.result.finalFactor) - searchIncrease);
    comparison.bestIncreaseByBudget = std::move(best.increaseByBudget);
    for (const SearchStep& step : search.steps)
        comparison.increaseAfterStep.push_back(
            increasePercent(search.initialFactor, step.factorAfter));
    return comparison;
}

} // namespace

SearchReport searchReport(TargetKind target, const StatFieldTexts& texts, ReportScope scope)
{
    // Stands before the parsing because that arithmetic must run under it too.
    const FloatingPointScope defaultFloatingPoint;
    const StatInputs inputs = parseStatInputs(texts);
    SearchResult result =
        target == TargetKind::Boss ? runBossSearch(inputs) : runNormalSearch(inputs);
    SearchReport report{searchResultText(result), {}, debugMessagesOf(target, result.steps), {}};
    if (scope == ReportScope::WithBestAllocation)
        report.comparison = comparisonWith(target, inputs, result);
    // Moved last: the debug messages and the comparison read these steps first.
    report.steps = std::move(result.steps);
    return report;
}

} // namespace statcalc
