#include "search/ResultText.h"

#include <array>

namespace statcalc {

namespace {

// The labels of the level lines, by StatKind; the trailing spaces line the values up.
constexpr std::array<const char*, kStatCount> kLevelLabels{
    "크리티컬발동 ", "크리 데미지   ", "방어율 무시   ", "데미지          ", "보스데미지    "};
constexpr const char* kPointsLabel = "남은 point     ";
constexpr const char* kIncreaseLabel = "최종뎀 증가량 ";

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

QString pointsText(const std::variant<float, std::int32_t>& points)
{
    if (const auto* asInt = std::get_if<std::int32_t>(&points))
        return QString::number(*asInt, 10);
    return QString::number(static_cast<double>(std::get<float>(points)), 'g', 6);
}

} // namespace

float increasePercent(float initialFactor, Extended finalFactor)
{
    const Extended ratio = (finalFactor - initialFactor) / initialFactor;
    // In hundredths of a percent, rounded to float before it is rounded to a whole number.
    const float hundredths = static_cast<float>(ratio * 100 * 100);
    return static_cast<float>(roundHalfAwayFromZero(hundredths) / 100);
}

QString searchResultText(const SearchResult& result)
{
    QString text;
    for (const StatKind stat : kAllStats) {
        text.append(QString::fromUtf8(kLevelLabels[indexOf(stat)]));
        text.append(QString::number(result.levelsHeld[indexOf(stat)], 10));
        text.append(QLatin1Char('\n'));
    }
    text.append(QString::fromUtf8(kPointsLabel));
    text.append(pointsText(result.remainingPoints));
    text.append(QLatin1Char('\n'));
    text.append(QLatin1Char('\n'));
    text.append(QString::fromUtf8(kIncreaseLabel));
    text.append(QString::number(
        static_cast<double>(increasePercent(result.initialFactor, result.finalFactor)), 'g', 6));
    text.append(QLatin1Char('%'));
    return text;
}

} // namespace statcalc
