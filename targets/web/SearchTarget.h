#pragma once

#include "model/TargetKind.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>

namespace statcalc {

// The number by which the page names a search: a button's data-search, written from the form's
// description (FormMarkup.cpp), which the page hands back to the core (WebEntry.cpp) as it is.
inline constexpr TargetKind kSearchTargets[] = {TargetKind::Boss, TargetKind::Normal};

constexpr std::int32_t searchNumberOf(TargetKind target)
{
    for (std::size_t i = 0; i < std::size(kSearchTargets); ++i) {
        if (kSearchTargets[i] == target)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

// The search a number names, or none where the page passed a number that names none.
constexpr std::optional<TargetKind> searchNamed(std::int32_t number)
{
    if (number < 0 || static_cast<std::size_t>(number) >= std::size(kSearchTargets))
        return std::nullopt;
    return kSearchTargets[number];
}

} // namespace statcalc
