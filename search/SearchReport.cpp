#include "search/SearchReport.h"

#include "number/FloatingPointScope.h"
#include "search/AllocationSearch.h"
#include "search/ResultText.h"

#include <utility>

namespace statcalc {

SearchReport searchReport(TargetKind target, const StatFieldTexts& texts)
{
    const FloatingPointScope defaultFloatingPoint;
    const StatInputs inputs = parseStatInputs(texts);
    SearchResult result =
        target == TargetKind::Boss ? runBossSearch(inputs) : runNormalSearch(inputs);
    return SearchReport{searchResultText(result), std::move(result.steps)};
}

} // namespace statcalc
