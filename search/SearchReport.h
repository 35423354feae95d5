#pragma once

#include "model/TargetKind.h"
#include "search/SearchStep.h"
#include "search/StatInputs.h"

#include <optional>
#include <string>
#include <vector>

namespace statcalc {

// The search's answer beside the best allocation that the same points can buy.
struct AllocationComparison
{
    // The best allocation as the report writes it: the five levels, the points left, an empty
    // line and the increase.
    std::u16string bestText;
    // Whether the search's answer is worth as much as the best allocation (or more: with 9999
    // points the search can buy an eleventh level, which no allocation does).
    bool searchIsBest = false;
    // The best increase less the search's, in percentage points, rounded to two decimals as the
    // report rounds its increase.
    float shortfall = 0;
    // BestAllocation::increaseByBudget.
    std::vector<float> bestIncreaseByBudget;
    // For each step of the search, the increase in percent of the totals after it (for the last
    // step, not bought, the search's own increase).
    std::vector<float> increaseAfterStep;
};

// What one click gives: the report's eight lines, the search's steps in order, and the debug
// messages that the desktop writes to Qt's debug stream (one per step, the stat's number, for the
// boss search only; the stream puts each between double quotes).
struct SearchReport
{
    std::u16string text;
    std::vector<SearchStep> steps;
    std::vector<std::u16string> debugMessages;
    // Only when asked for (the page shows it; the desktop's box does not).
    std::optional<AllocationComparison> comparison;
};

enum class ReportScope
{
    SearchOnly,
    WithBestAllocation,
};

// Parses the field texts, runs the search against the target and builds the report, all in the
// default floating-point state whatever state the thread was left in (FloatingPointScope).
SearchReport searchReport(TargetKind target, const StatFieldTexts& texts, ReportScope scope);

} // namespace statcalc
