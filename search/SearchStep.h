#pragma once

#include "model/StatKind.h"
#include "number/Extended.h"

#include <cstdint>
#include <variant>

namespace statcalc {

// One step of a search: the stat whose next level gained most per point, and what came of it. The
// last step of a search that ended on the price is not bought; a search that found no stat with a
// price left has no last step.
struct SearchStep
{
    StatKind stat;
    bool bought;
    // The levels held in the stat after the step (unchanged where it was not bought).
    std::int32_t levelReached;
    // The price of the stat's next level.
    std::int32_t cost;
    // The points left after the step: a float in the boss search, an int in the normal one.
    std::variant<float, std::int32_t> pointsLeft;
    // The final factor of the totals after the step, formed as the search forms its final factor.
    Extended factorAfter;
};

} // namespace statcalc
