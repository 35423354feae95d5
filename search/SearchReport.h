#pragma once

#include "model/TargetKind.h"
#include "search/SearchStep.h"
#include "search/StatInputs.h"

#include <string>
#include <vector>

namespace statcalc {

// What one click gives: the report's eight lines and the search's steps in order.
struct SearchReport
{
    std::u16string text;
    std::vector<SearchStep> steps;
};

// Parses the field texts, runs the search against the target and builds the report, all in the
// default floating-point state whatever state the thread was left in (FloatingPointScope).
SearchReport searchReport(TargetKind target, const StatFieldTexts& texts);

} // namespace statcalc
