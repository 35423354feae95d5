#pragma once

#include "ui/MainWindowForm.h"

namespace statcalc {

// What assistive technology tells of a field: the label that names it on screen, and the name
// and description it reads out. Four labels appear in both blocks of the form, so a name adds
// what sets the block apart (the current total in percent above, the levels bought below); every
// name begins with its label's text, so that a user who sees the label can also speak it.
struct FieldAccessibility
{
    QLineEdit* MainWindowForm::*field;
    QLabel* MainWindowForm::*label;
    const char* name;
    const char* description;
};

// In the form's focus order. The texts go through the translation system like the visible ones.
inline constexpr FieldAccessibility kFieldAccessibility[] = {
    {&MainWindowForm::lineEdit_Dmg, &MainWindowForm::label_2, "데미지 (현재 %)",
     "현재 수치, 퍼센트 단위"},
    {&MainWindowForm::lineEdit_Boss, &MainWindowForm::label_4, "보스 데미지 (현재 %)",
     "현재 수치, 퍼센트 단위"},
    {&MainWindowForm::lineEdit_Def, &MainWindowForm::label_10, "방어율 무시 (현재 %)",
     "현재 수치, 퍼센트 단위"},
    {&MainWindowForm::lineEdit_Cri, &MainWindowForm::label_8, "크리티컬발동 (현재 %)",
     "현재 수치, 퍼센트 단위"},
    {&MainWindowForm::lineEdit_CDmg, &MainWindowForm::label_6, "크리 데미지 (현재 %)",
     "현재 수치, 퍼센트 단위"},
    {&MainWindowForm::lineEdit_HCri, &MainWindowForm::label_11, "크리티컬발동 레벨",
     "이미 올린 레벨 수"},
    {&MainWindowForm::lineEdit_HCDmg, &MainWindowForm::label_12, "크리 데미지 레벨",
     "이미 올린 레벨 수"},
    {&MainWindowForm::lineEdit_HDef, &MainWindowForm::label_13, "방어율 무시 레벨",
     "이미 올린 레벨 수"},
    {&MainWindowForm::lineEdit_HDmg, &MainWindowForm::label_14, "데미지 레벨", "이미 올린 레벨 수"},
    {&MainWindowForm::lineEdit_HBoss, &MainWindowForm::label_15, "보스데미지 레벨",
     "이미 올린 레벨 수"},
    {&MainWindowForm::lineEdit_StatPoint, &MainWindowForm::label_17, "Point", "투자할 스탯 포인트"},
    {&MainWindowForm::lineEdit_TDef, &MainWindowForm::label_16, "몹 방어율 (%)",
     "몬스터의 방어율, 퍼센트 단위"},
};

} // namespace statcalc
