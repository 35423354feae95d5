#include "ui/ReadFieldTexts.h"

#include "ui/MainWindowForm.h"

#include <QLineEdit>

namespace statcalc {

StatFieldTexts readFieldTexts(const MainWindowForm& form)
{
    const auto textOf = [](const QLineEdit* field) { return field->text().toStdU16String(); };
    StatFieldTexts texts;
    texts.damage = textOf(form.lineEdit_Dmg);
    texts.bossDamage = textOf(form.lineEdit_Boss);
    texts.ignoreDefence = textOf(form.lineEdit_Def);
    texts.critRate = textOf(form.lineEdit_Cri);
    texts.critDamage = textOf(form.lineEdit_CDmg);
    texts.monsterDefence = textOf(form.lineEdit_TDef);
    texts.levelsHeld = {textOf(form.lineEdit_HCri), textOf(form.lineEdit_HCDmg),
                        textOf(form.lineEdit_HDef), textOf(form.lineEdit_HDmg),
                        textOf(form.lineEdit_HBoss)};
    texts.statPoints = textOf(form.lineEdit_StatPoint);
    return texts;
}

} // namespace statcalc
