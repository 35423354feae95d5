#pragma once

#include "model/TargetKind.h"
#include "search/InputField.h"

#include <cstddef>
#include <string_view>

namespace statcalc {

// The window's form as data, free of any toolkit: the desktop builds its widgets from it, and the
// browser version writes its page's form from it, so that both show the same widgets with the
// same names, places, texts and accessible names.

enum class WidgetKind
{
    Button,
    Label,
    Field,
};

// The blocks of the form. The window tells them apart by place alone; the page draws them as
// groups with a legend.
enum class FormGroup
{
    None,
    CurrentTotals,
    LevelsHeld,
    PointsAndDefence,
};

// A widget's place and size on the window's central widget, in pixels.
struct Geometry
{
    int x;
    int y;
    int width;
    int height;
};

struct FormWidget
{
    WidgetKind kind;
    std::string_view objectName;
    Geometry geometry;
    // A label's or a button's text; none for a field.
    std::string_view text;
    FormGroup group;
    // A button's own: the search it runs.
    TargetKind search = TargetKind::Boss;
    // A field's own: the input it fills, the label that names it on screen, what assistive
    // technology reads out for it, and the unit of its value ("%", or none).
    InputField input = InputField::Damage;
    std::string_view label = {};
    std::string_view accessibleName = {};
    std::string_view accessibleDescription = {};
    std::string_view unit = {};
};

struct FormGroupDescription
{
    FormGroup group;
    std::string_view legend;
};

inline constexpr std::string_view kWindowTitle = "모라벨";
inline constexpr int kWindowWidth = 314;
inline constexpr int kWindowHeight = 418;

inline constexpr std::string_view kCurrentTotal = "현재 수치, 퍼센트 단위";
inline constexpr std::string_view kLevelsBought = "이미 올린 레벨 수";

constexpr FormWidget button(std::string_view objectName, Geometry geometry, std::string_view text,
                            TargetKind search)
{
    FormWidget widget{WidgetKind::Button, objectName, geometry, text, FormGroup::None};
    widget.search = search;
    return widget;
}

constexpr FormWidget label(std::string_view objectName, Geometry geometry, std::string_view text,
                           FormGroup group)
{
    return FormWidget{WidgetKind::Label, objectName, geometry, text, group};
}

constexpr FormWidget field(std::string_view objectName, Geometry geometry, FormGroup group,
                           InputField input, std::string_view label,
                           std::string_view accessibleName, std::string_view accessibleDescription,
                           std::string_view unit = {})
{
    FormWidget widget{WidgetKind::Field, objectName, geometry, {}, group};
    widget.input = input;
    widget.label = label;
    widget.accessibleName = accessibleName;
    widget.accessibleDescription = accessibleDescription;
    widget.unit = unit;
    return widget;
}

// The widgets in creation order, which is the keyboard's focus order: the boss button first, then
// the fields in reading order (InputField's), then the normal-monster button. Four labels appear
// in both blocks, so a field's accessible name adds what sets its block apart (the current total
// in percent above, the levels bought below); every name begins with its label's text, so that a
// user who sees the label can also speak it.
inline constexpr FormWidget kFormWidgets[] = {
    button("pushButton", {180, 250, 91, 111}, "보스몹", TargetKind::Boss),
    label("label_2", {20, 20, 56, 12}, "데미지", FormGroup::CurrentTotals),
    field("lineEdit_Dmg", {20, 40, 71, 20}, FormGroup::CurrentTotals, InputField::Damage, "label_2",
          "데미지 (현재 %)", kCurrentTotal, "%"),
    field("lineEdit_Boss", {110, 40, 71, 20}, FormGroup::CurrentTotals, InputField::BossDamage,
          "label_4", "보스 데미지 (현재 %)", kCurrentTotal, "%"),
    label("label_4", {110, 20, 71, 16}, "보스 데미지", FormGroup::CurrentTotals),
    field("lineEdit_Def", {200, 40, 71, 20}, FormGroup::CurrentTotals, InputField::IgnoreDefence,
          "label_10", "방어율 무시 (현재 %)", kCurrentTotal, "%"),
    label("label_6", {110, 70, 71, 16}, "크리 데미지", FormGroup::CurrentTotals),
    field("lineEdit_Cri", {20, 90, 71, 20}, FormGroup::CurrentTotals, InputField::CritRate,
          "label_8", "크리티컬발동 (현재 %)", kCurrentTotal, "%"),
    label("label_8", {20, 70, 71, 16}, "크리티컬발동", FormGroup::CurrentTotals),
    field("lineEdit_CDmg", {110, 90, 71, 20}, FormGroup::CurrentTotals, InputField::CritDamage,
          "label_6", "크리 데미지 (현재 %)", kCurrentTotal, "%"),
    label("label_10", {200, 20, 91, 16}, "방어율 무시", FormGroup::CurrentTotals),
    label("label_11", {30, 140, 71, 16}, "크리티컬발동", FormGroup::LevelsHeld),
    field("lineEdit_HCri", {110, 140, 31, 20}, FormGroup::LevelsHeld, InputField::CritRateLevels,
          "label_11", "크리티컬발동 레벨", kLevelsBought),
    field("lineEdit_HCDmg", {110, 170, 31, 20}, FormGroup::LevelsHeld, InputField::CritDamageLevels,
          "label_12", "크리 데미지 레벨", kLevelsBought),
    label("label_12", {30, 170, 71, 16}, "크리 데미지", FormGroup::LevelsHeld),
    field("lineEdit_HDef", {110, 200, 31, 20}, FormGroup::LevelsHeld,
          InputField::IgnoreDefenceLevels, "label_13", "방어율 무시 레벨", kLevelsBought),
    label("label_13", {30, 200, 71, 16}, "방어율 무시", FormGroup::LevelsHeld),
    field("lineEdit_HDmg", {110, 230, 31, 20}, FormGroup::LevelsHeld, InputField::DamageLevels,
          "label_14", "데미지 레벨", kLevelsBought),
    label("label_14", {30, 230, 71, 16}, "데미지", FormGroup::LevelsHeld),
    field("lineEdit_HBoss", {110, 260, 31, 20}, FormGroup::LevelsHeld, InputField::BossDamageLevels,
          "label_15", "보스데미지 레벨", kLevelsBought),
    label("label_15", {30, 260, 71, 16}, "보스데미지", FormGroup::LevelsHeld),
    label("label_16", {30, 340, 71, 16}, "몹 방어율", FormGroup::PointsAndDefence),
    field("lineEdit_StatPoint", {110, 290, 31, 20}, FormGroup::PointsAndDefence,
          InputField::StatPoints, "label_17", "Point", "투자할 스탯 포인트"),
    field("lineEdit_TDef", {100, 340, 51, 20}, FormGroup::PointsAndDefence,
          InputField::MonsterDefence, "label_16", "몹 방어율 (%)", "몬스터의 방어율, 퍼센트 단위",
          "%"),
    label("label_17", {30, 290, 31, 20}, "Point", FormGroup::PointsAndDefence),
    button("pushButton_normal", {180, 140, 91, 101}, "일반몹", TargetKind::Normal),
};

// The legends of the groups, which only the page shows.
inline constexpr FormGroupDescription kFormGroups[] = {
    {FormGroup::CurrentTotals, "현재 수치 (%)"},
    {FormGroup::LevelsHeld, "이미 올린 레벨"},
    {FormGroup::PointsAndDefence, "포인트와 몹 방어율"},
};

// The fields come in InputField's order, so that reading the form field by field in creation
// order fills the inputs in their order.
constexpr bool fieldsInInputOrder()
{
    std::size_t next = 0;
    for (const FormWidget& widget : kFormWidgets) {
        if (widget.kind != WidgetKind::Field)
            continue;
        if (indexOf(widget.input) != next)
            return false;
        ++next;
    }
    return next == kInputFieldCount;
}
static_assert(fieldsInInputOrder(), "the form's fields must come in InputField's order");

} // namespace statcalc
