#pragma once

// A fixed pseudo-random table of field texts, the same on every platform, and the outcome of both
// searches and of the best allocations on each: what the comparisons between builds and CPUs
// look at.

#include "search/AllocationSearch.h"
#include "search/BestAllocation.h"
#include "search/ResultText.h"

#include "SplitMix64.h"
#include "Utf16Text.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace statcalc::testing {

// The texts are built from integers only, so no platform's formatting enters them.
using CaseRandom = SplitMix64;

// Texts that parse to the edges: nothing, not a number, infinities, huge and subnormal values,
// negative zero, and numbers just off the caps and ties of the rules.
inline const std::array<const char*, 24> kEdgeTexts{
    "",         "abc",        "nan",         "inf",        "-inf", "-0",       "1e38",  "3.4e38",
    "1e39",     "-3e38",      "1e-40",       "1e-45",      "99.9", "99.99999", "100",   "100.0001",
    "16777217", "2147483647", "-2147483648", "2147483648", "0.5",  "-0.5",     "1e300", "0x10"};

// A total: mostly a decimal with up to three places in a realistic range, sometimes negative or
// an edge text.
inline QString totalText(CaseRandom& random, int range)
{
    const int pick = random.below(20);
    if (pick == 0)
        return QString::fromLatin1(kEdgeTexts[static_cast<std::size_t>(random.below(24))]);
    const int places = random.below(4);
    int scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    const int magnitude = random.below(range * scale + 1);
    QString text = QString::number(magnitude / scale);
    if (places > 0)
        text += '.' + QString::number(magnitude % scale).rightJustified(places, '0');
    return pick == 1 ? '-' + text : text;
}

inline QString levelText(CaseRandom& random)
{
    const int pick = random.below(30);
    if (pick == 0)
        return QString::fromLatin1(kEdgeTexts[static_cast<std::size_t>(random.below(24))]);
    if (pick == 1)
        return QString::number(random.below(40) - 20);
    return QString::number(random.below(11));
}

inline QString pointsText(CaseRandom& random)
{
    const int pick = random.below(20);
    if (pick == 0)
        return QString::fromLatin1(kEdgeTexts[static_cast<std::size_t>(random.below(24))]);
    if (pick == 1)
        return QString::number(random.below(2000000) - 1000000);
    if (pick == 2)
        return QString::number(16777216 + random.below(64)); // where floats stop counting by one
    return QString::number(random.below(400));
}

// Case number index of the table.
inline StatFieldTexts searchCase(std::uint64_t index)
{
    CaseRandom random(0x5ea4c4a5e0000000 ^ (index * 0x2545f4914f6cdd1d));
    StatFieldTexts texts;
    // Drawn in this order, whatever the fields' order, so that the table stays the same.
    const auto draw = [&texts](InputField field, const QString& text) {
        texts[indexOf(field)] = text.toStdU16String();
    };
    draw(InputField::Damage, totalText(random, 400));
    draw(InputField::BossDamage, totalText(random, 400));
    draw(InputField::IgnoreDefence, totalText(random, 100));
    draw(InputField::CritRate, totalText(random, 120));
    draw(InputField::CritDamage, totalText(random, 300));
    draw(InputField::MonsterDefence, totalText(random, 400));
    for (const StatKind stat : kAllStats)
        draw(levelsFieldOf(stat), levelText(random));
    draw(InputField::StatPoints, pointsText(random));
    return texts;
}

inline QString describe(const StatFieldTexts& t)
{
    const auto text = [&t](InputField field) { return qString(t[indexOf(field)]); };
    QStringList levels;
    for (const StatKind stat : kAllStats)
        levels.append('"' + text(levelsFieldOf(stat)) + '"');
    return QStringLiteral("Dmg=\"%1\" Boss=\"%2\" Def=\"%3\" Cri=\"%4\" CDmg=\"%5\" TDef=\"%6\" "
                          "levels %7 StatPoint=\"%8\"")
        .arg(text(InputField::Damage), text(InputField::BossDamage),
             text(InputField::IgnoreDefence), text(InputField::CritRate),
             text(InputField::CritDamage), text(InputField::MonsterDefence), levels.join(' '),
             text(InputField::StatPoints));
}

// The 80-bit image of a value, whether Extended is the software type or, in the reference build,
// the x87 unit's long double.
template <typename Value> QByteArray imageOf(const Value& value)
{
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    if constexpr (std::is_class_v<Value>) {
        significand = value.significand();
        signAndExponent = value.signAndExponent();
    } else {
        std::memcpy(&significand, &value, 8);
        std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8, 2);
    }
    return QByteArray::number(static_cast<qulonglong>(signAndExponent), 16) + ':' +
           QByteArray::number(static_cast<qulonglong>(significand), 16);
}

// The boss search's debug lines as the desktop writes them: each step's stat number in quotes.
inline QStringList debugLines(const SearchResult& result)
{
    QStringList lines;
    for (const SearchStep& step : result.steps)
        lines.append(QStringLiteral("\"%1\"").arg(static_cast<int>(step.stat)));
    return lines;
}

// A report (line feeds as "/") and its final factor's image.
inline QByteArray resultOutcome(const SearchResult& result)
{
    return qString(searchResultText(result)).toUtf8().replace('\n', '/') + '|' +
           imageOf(result.finalFactor);
}

// Both searches on the texts, in one line: each report and final factor, the boss search's debug
// lines, and after each search the best allocation against the same target.
inline QByteArray searchOutcome(const StatFieldTexts& texts)
{
    const StatInputs inputs = parseStatInputs(texts);
    const SearchResult boss = runBossSearch(inputs);
    QByteArray line = resultOutcome(boss);
    line += '|' + debugLines(boss).join(',').toUtf8() + '|';
    line += resultOutcome(bestAllocation(TargetKind::Boss, inputs).result) + '|';
    line += resultOutcome(runNormalSearch(inputs)) + '|';
    line += resultOutcome(bestAllocation(TargetKind::Normal, inputs).result);
    return line;
}

} // namespace statcalc::testing
