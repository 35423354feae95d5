#pragma once

#include "search/StatInputs.h"
#include "search/TargetKind.h"

#include <string>
#include <vector>

namespace statcalc {

// What one click shows: the report's eight lines and the search's debug messages, in the order
// the search wrote them.
struct SearchReport
{
    std::u16string text;
    std::vector<std::u16string> debugMessages;
};

// Parses the field texts, runs the search against the target and builds the report, all in the
// default floating-point state whatever state the thread was left in (FloatingPointScope).
SearchReport searchReport(TargetKind target, const StatFieldTexts& texts);

} // namespace statcalc
