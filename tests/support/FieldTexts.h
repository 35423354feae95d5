#pragma once

#include "SplitSkippingEmpty.h"
#include "search/StatInputs.h"

#include <QStringList>

#include <array>
#include <utility>

namespace statcalc::testing {

// The field suffixes of the form's object names (lineEdit_<suffix>), in reading order.
inline const std::array<const char*, 12> kFieldSuffixes{"Dmg",  "Boss",  "Def",       "Cri",
                                                        "CDmg", "HCri",  "HCDmg",     "HDef",
                                                        "HDmg", "HBoss", "StatPoint", "TDef"};

// Field texts from a compact description such as "StatPoint=5 HDmg=9"; unnamed fields are
// empty. A text containing spaces cannot be given this way.
inline StatFieldTexts fieldTexts(const QString& description)
{
    StatFieldTexts texts;
    const std::array<std::pair<const char*, std::u16string*>, 12> fields{{
        {"Dmg", &texts.damage},
        {"Boss", &texts.bossDamage},
        {"Def", &texts.ignoreDefence},
        {"Cri", &texts.critRate},
        {"CDmg", &texts.critDamage},
        {"HCri", &texts.levelsHeld[indexOf(StatKind::CritRate)]},
        {"HCDmg", &texts.levelsHeld[indexOf(StatKind::CritDamage)]},
        {"HDef", &texts.levelsHeld[indexOf(StatKind::IgnoreDefence)]},
        {"HDmg", &texts.levelsHeld[indexOf(StatKind::Damage)]},
        {"HBoss", &texts.levelsHeld[indexOf(StatKind::BossDamage)]},
        {"StatPoint", &texts.statPoints},
        {"TDef", &texts.monsterDefence},
    }};
    for (const QString& assignment : splitSkippingEmpty(description, ' ')) {
        const int equals = assignment.indexOf('=');
        const QString name = assignment.left(equals);
        bool known = false;
        for (const auto& [suffix, text] : fields) {
            if (name == QLatin1String(suffix)) {
                *text = assignment.mid(equals + 1).toStdU16String();
                known = true;
            }
        }
        Q_ASSERT_X(known, "fieldTexts", qPrintable(name));
    }
    return texts;
}

// The report text for the given levels ("0 0 0 2 1", by StatKind), points and increase.
inline QString reportText(const QString& levels, const QString& points, const QString& increase)
{
    const QStringList level = levels.split(' ');
    return QString::fromUtf8("크리티컬발동 %1\n크리 데미지   %2\n방어율 무시   %3\n"
                             "데미지          %4\n보스데미지    %5\n남은 point     %6\n\n"
                             "최종뎀 증가량 %7%")
        .arg(level.value(0), level.value(1), level.value(2), level.value(3), level.value(4), points,
             increase);
}

} // namespace statcalc::testing
