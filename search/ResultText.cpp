#include "search/ResultText.h"

#include "number/NumberToText.h"

#include <array>
#include <string_view>

namespace statcalc {

namespace {

// The labels of the level lines, by StatKind; the trailing spaces line the values up.
constexpr std::array<std::u16string_view, kStatCount> kLevelLabels{
    u"크리티컬발동 ", u"크리 데미지   ", u"방어율 무시   ", u"데미지          ", u"보스데미지    "};
constexpr std::u16string_view kPointsLabel = u"남은 point     ";
constexpr std::u16string_view kIncreaseLabel = u"최종뎀 증가량 ";

// Rounds half away from zero on the magnitude, then puts the sign back, so that a small
// negative value gives -0. The difference ceil(a) - a is taken at extended precision, where it
// is exact: in float, 0.49999997 would round up.
Extended roundHalfAwayFromZero(float x)
{
    const Extended magnitude = fabs(static_cast<Extended>(x));
    Extended rounded = ceil(magnitude);
    if (rounded - magnitude > 0.5)
        rounded -= 1;
    return copysign(rounded, static_cast<Extended>(x));
}

} // namespace

std::u16string pointsText(const std::variant<float, std::int32_t>& points)
{
    if (const auto* asInt = std::get_if<std::int32_t>(&points))
        return intToText(*asInt);
    return doubleToText(static_cast<double>(std::get<float>(points)));
}

float roundedToHundredths(Extended percent)
{
    // In hundredths of a percent, rounded to float before it is rounded to a whole number.
    const float hundredths = static_cast<float>(percent * 100);
    return static_cast<float>(roundHalfAwayFromZero(hundredths) / 100);
}

float increasePercent(float initialFactor, Extended finalFactor)
{
    const Extended ratio = (finalFactor - initialFactor) / initialFactor;
    return roundedToHundredths(ratio * 100);
}

std::u16string searchResultText(const SearchResult& result)
{
    std::u16string text;
    for (const StatKind stat : kAllStats) {
        text.append(kLevelLabels[indexOf(stat)]);
        text.append(intToText(result.levelsHeld[indexOf(stat)]));
        text.push_back(u'\n');
    }
    text.append(kPointsLabel);
    text.append(pointsText(result.remainingPoints));
    text.push_back(u'\n');
    text.push_back(u'\n');
    text.append(kIncreaseLabel);
    text.append(doubleToText(
        static_cast<double>(increasePercent(result.initialFactor, result.finalFactor))));
    text.push_back(u'%');
    return text;
}

} // namespace statcalc
