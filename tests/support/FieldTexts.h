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
    const std::array<std::pair<const char*, InputField>, 12> fields{{
        {"Dmg", InputField::Damage},
        {"Boss", InputField::BossDamage},
        {"Def", InputField::IgnoreDefence},
        {"Cri", InputField::CritRate},
        {"CDmg", InputField::CritDamage},
        {"HCri", InputField::CritRateLevels},
        {"HCDmg", InputField::CritDamageLevels},
        {"HDef", InputField::IgnoreDefenceLevels},
        {"HDmg", InputField::DamageLevels},
        {"HBoss", InputField::BossDamageLevels},
        {"StatPoint", InputField::StatPoints},
        {"TDef", InputField::MonsterDefence},
    }};
    for (const QString& assignment : splitSkippingEmpty(description, ' ')) {
        const int equals = assignment.indexOf('=');
        const QString name = assignment.left(equals);
        bool known = false;
        for (const auto& [suffix, field] : fields) {
            if (name == QLatin1String(suffix)) {
                texts[indexOf(field)] = assignment.mid(equals + 1).toStdU16String();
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
