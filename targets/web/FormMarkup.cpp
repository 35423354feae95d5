// Prints the page's form as HTML, from the window's own description of it (ui/FormDescription.h),
// so that the page is built with the window's widgets, names, places, texts and accessible names
// and its first frame needs no script. The build runs it under node and puts what it prints into
// index.html (targets/web/Page.cmake).
//
// The widgets stand in creation order, which is the keyboard's order. Each field comes with its
// label (label first, then the field, then its unit), the fields of a block inside a fieldset
// with the block's legend (and a div.fields, which the phone's layout makes a grid); every widget
// carries its place and size in the window's pixels as --x, --y, --w and --h, which the page's
// style uses with a mouse on a wide screen. Those are rules of the page's style sheet, printed by
// "statcalc-form-markup --style", not style attributes: the page's Content-Security-Policy allows
// its one style sheet by its hash, and no inline style.

#include "targets/web/SearchTarget.h"
#include "ui/FormDescription.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using statcalc::FormGroup;
using statcalc::FormWidget;
using statcalc::kFormGroups;
using statcalc::kFormWidgets;
using statcalc::WidgetKind;

// A block's widgets follow one another, so that each block is one fieldset.
constexpr bool groupsContiguous()
{
    for (std::size_t i = 0; i < std::size(kFormWidgets); ++i) {
        const FormGroup group = kFormWidgets[i].group;
        if (group == FormGroup::None || i == 0 || kFormWidgets[i - 1].group == group)
            continue;
        for (std::size_t j = 0; j < i; ++j) {
            if (kFormWidgets[j].group == group)
                return false;
        }
    }
    return true;
}
static_assert(groupsContiguous(), "each block's widgets must follow one another");

std::string escaped(std::string_view text)
{
    std::string html;
    for (const char c : text) {
        switch (c) {
        case '&':
            html += "&amp;";
            break;
        case '<':
            html += "&lt;";
            break;
        case '>':
            html += "&gt;";
            break;
        case '"':
            html += "&quot;";
            break;
        default:
            html += c;
        }
    }
    return html;
}

// A widget's place and size, as a rule for its id.
std::string placeRule(const FormWidget& widget)
{
    const statcalc::Geometry& box = widget.geometry;
    return "#" + std::string(widget.objectName) + " { --x: " + std::to_string(box.x) +
           "; --y: " + std::to_string(box.y) + "; --w: " + std::to_string(box.width) +
           "; --h: " + std::to_string(box.height) + "; }\n";
}

std::string placeRules()
{
    std::string css;
    for (const FormWidget& widget : kFormWidgets)
        css += placeRule(widget);
    return css;
}

const FormWidget& widgetNamed(std::string_view objectName)
{
    for (const FormWidget& widget : kFormWidgets) {
        if (widget.objectName == objectName)
            return widget;
    }
    std::fprintf(stderr, "no widget %.*s in the form\n", static_cast<int>(objectName.size()),
                 objectName.data());
    std::exit(1);
}

std::string_view legendOf(FormGroup group)
{
    for (const statcalc::FormGroupDescription& description : kFormGroups) {
        if (description.group == group)
            return description.legend;
    }
    std::fprintf(stderr, "a block without a legend\n");
    std::exit(1);
}

// The distinct descriptions in order of first use; a field refers to its own by position, as
// description_1, description_2 and so on.
class Descriptions
{
public:
    std::string idOf(std::string_view description)
    {
        std::size_t index = 0;
        while (index < texts_.size() && texts_[index] != description)
            ++index;
        if (index == texts_.size())
            texts_.push_back(description);
        return "description_" + std::to_string(index + 1);
    }

    // Read out by assistive technology only, through aria-describedby.
    std::string markup() const
    {
        std::string html;
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            html += "<span class=\"hidden-text\" id=\"description_" + std::to_string(i + 1) +
                    "\">" + escaped(texts_[i]) + "</span>\n";
        }
        return html;
    }

private:
    std::vector<std::string_view> texts_;
};

const FormWidget* lastField()
{
    const FormWidget* last = nullptr;
    for (const FormWidget& widget : kFormWidgets) {
        if (widget.kind == WidgetKind::Field)
            last = &widget;
    }
    return last;
}

// The stat whose levels the field takes, by its number, so that the page names a search's steps
// with the labels of the level fields.
std::string statAttribute(const FormWidget& field)
{
    for (const statcalc::StatKind stat : statcalc::kAllStats) {
        if (statcalc::levelsFieldOf(stat) == field.input)
            return " data-stat=\"" + std::to_string(statcalc::indexOf(stat)) + "\"";
    }
    return {};
}

// A field with its label before it and its unit after it. The phone's Enter key goes on to the
// next field, and on the last one closes the keyboard.
std::string pairMarkup(const FormWidget& field, Descriptions& descriptions)
{
    const FormWidget& label = widgetNamed(field.label);
    std::string html = "<div class=\"pair\">\n<label for=\"" + escaped(field.objectName) +
                       "\" id=\"" + escaped(label.objectName) + "\">" + escaped(label.text) +
                       "</label>\n";
    html += "<input id=\"" + escaped(field.objectName) + "\" aria-label=\"" +
            escaped(field.accessibleName) + "\" aria-describedby=\"" +
            descriptions.idOf(field.accessibleDescription) +
            "\" inputmode=\"decimal\" autocomplete=\"off\" spellcheck=\"false\" enterkeyhint=\"" +
            (&field == lastField() ? "done" : "next") + "\"" + statAttribute(field) + ">\n";
    // The accessible name already says the unit.
    if (!field.unit.empty())
        html += "<span class=\"unit\" aria-hidden=\"true\">" + escaped(field.unit) + "</span>\n";
    return html + "</div>\n";
}

std::string formMarkup()
{
    Descriptions descriptions;
    std::string html = "<div id=\"form\">\n";
    FormGroup open = FormGroup::None;
    for (const FormWidget& widget : kFormWidgets) {
        if (widget.kind == WidgetKind::Label)
            continue; // written with its field
        if (widget.group != open) {
            if (open != FormGroup::None)
                html += "</div>\n</fieldset>\n";
            if (widget.group != FormGroup::None)
                html += "<fieldset>\n<legend>" + escaped(legendOf(widget.group)) +
                        "</legend>\n<div class=\"fields\">\n";
            open = widget.group;
        }
        if (widget.kind == WidgetKind::Button) {
            // The search it runs, by the number the core takes (SearchTarget.h).
            html += "<button id=\"" + escaped(widget.objectName) +
                    "\" type=\"button\" data-search=\"" +
                    std::to_string(statcalc::searchNumberOf(widget.search)) + "\">" +
                    escaped(widget.text) + "</button>\n";
        } else {
            html += pairMarkup(widget, descriptions);
        }
    }
    if (open != FormGroup::None)
        html += "</div>\n</fieldset>\n";
    return html + "</div>\n" + descriptions.markup();
}

} // namespace

// The markup, or with --style the rules that place the widgets.
int main(int argc, char** argv)
{
    const bool style = argc > 1 && std::string_view(argv[1]) == "--style";
    const std::string text = style ? placeRules() : formMarkup();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
