#include "ui/ReadStatInputs.h"

#include "ui/MainWindowForm.h"

#include <QLineEdit>

namespace statcalc {

StatInputs readStatInputs(const MainWindowForm& form)
{
    StatFieldTexts texts;
    texts.damage = form.lineEdit_Dmg->text();
    texts.bossDamage = form.lineEdit_Boss->text();
    texts.ignoreDefence = form.lineEdit_Def->text();
    texts.critRate = form.lineEdit_Cri->text();
    texts.critDamage = form.lineEdit_CDmg->text();
    texts.monsterDefence = form.lineEdit_TDef->text();
    texts.levelsHeld = {form.lineEdit_HCri->text(), form.lineEdit_HCDmg->text(),
                        form.lineEdit_HDef->text(), form.lineEdit_HDmg->text(),
                        form.lineEdit_HBoss->text()};
    texts.statPoints = form.lineEdit_StatPoint->text();
    return parseStatInputs(texts);
}

} // namespace statcalc
