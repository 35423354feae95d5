// The page's way into the computation, with no binding library: the page writes the twelve field
// texts as UTF-16 into a buffer that this file hands out, runs one search, and reads back from
// this module's memory the texts the core writes (the report, its debug messages) as UTF-16 and
// everything else as numbers, which the page formats as the report would. Plain C functions keep
// the page's glue short and the same for the WebAssembly and the JavaScript-only build.

#include "search/SearchReport.h"
#include "search/StatInputs.h"
#include "targets/web/SearchTarget.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

using statcalc::kInputFieldCount;
using statcalc::StatFieldTexts;

// The page reads the numbers of a click as Float64Arrays of these structs, in their members'
// order: every member a double, which holds an int32 and a float exactly.

// A step of the search.
struct StepNumbers
{
    double stat;
    // 1 if the level was bought, 0 for the last step, whose level the points could not pay.
    double bought;
    double levelReached;
    double cost;
    double pointsLeft;
    // 1 where the points are an int (the normal search), which the report writes as one; 0 where
    // they are a float.
    double pointsAreInt;
    // The increase in percent of the totals after the step.
    double increaseAfter;
};
static_assert(sizeof(StepNumbers) == 7 * sizeof(double));

// The click as a whole: how many steps, debug messages and budgets there are, and how the
// search's answer compares with the best allocation.
struct ClickNumbers
{
    double stepCount;
    double debugMessageCount;
    // 1 where the search's answer is worth as much as the best allocation, 0 where not.
    double searchIsBest;
    double shortfall;
    // The best increase is given for each budget from 0 points up to budgetCount - 1.
    double budgetCount;
};
static_assert(sizeof(ClickNumbers) == 5 * sizeof(double));

// The texts of the last click, by the number the page asks for: the report, the best
// allocation as the report writes it, then the debug messages.
constexpr std::size_t kFirstDebugMessage = 2;

// One exchange at a time: the page is single-threaded and each search finishes before it returns.
struct Exchange
{
    // The fields' texts one after the other, in the form's focus order, which is InputField's.
    std::u16string fieldTexts;
    std::array<std::int32_t, kInputFieldCount> fieldLengths{};
    std::vector<std::u16string> texts;
    std::vector<StepNumbers> steps;
    ClickNumbers click{};
    std::vector<float> bestIncreaseByBudget;
};

Exchange& exchange()
{
    static Exchange instance;
    return instance;
}

double pointsNumber(const std::variant<float, std::int32_t>& points)
{
    return std::visit([](auto value) { return static_cast<double>(value); }, points);
}

// Splits the buffer by the lengths the page wrote; lengths that do not fit the buffer (a page
// that wrote nonsense) leave the remaining fields empty rather than reading past it.
StatFieldTexts splitFieldTexts(const Exchange& data)
{
    StatFieldTexts texts;
    std::size_t start = 0;
    for (std::size_t field = 0; field < kInputFieldCount; ++field) {
        const std::int32_t length = data.fieldLengths[field];
        if (length < 0 || static_cast<std::size_t>(length) > data.fieldTexts.size() - start)
            break;
        texts[field] = data.fieldTexts.substr(start, static_cast<std::size_t>(length));
        start += static_cast<std::size_t>(length);
    }
    return texts;
}

const std::u16string* textNumbered(std::int32_t index)
{
    const std::vector<std::u16string>& texts = exchange().texts;
    if (index < 0 || static_cast<std::size_t>(index) >= texts.size())
        return nullptr;
    return &texts[static_cast<std::size_t>(index)];
}

} // namespace

extern "C" {

// Room for the twelve texts, one after the other, in UTF-16 code units.
[[gnu::used]] char16_t* statcalc_field_texts(std::int32_t units)
{
    exchange().fieldTexts.assign(static_cast<std::size_t>(units < 0 ? 0 : units), u'\0');
    return exchange().fieldTexts.data();
}

// The length of each text in the buffer, in code units, in the form's focus order.
[[gnu::used]] std::int32_t* statcalc_field_lengths()
{
    return exchange().fieldLengths.data();
}

// Runs the search that the number names (a button's data-search) and the best allocation of the
// same points; returns 1, or 0, with nothing run, where the number names no search.
[[gnu::used]] std::int32_t statcalc_search(std::int32_t search)
{
    const std::optional<statcalc::TargetKind> target = statcalc::searchNamed(search);
    if (!target)
        return 0;
    Exchange& data = exchange();
    statcalc::SearchReport report = statcalc::searchReport(
        *target, splitFieldTexts(data), statcalc::ReportScope::WithBestAllocation);
    statcalc::AllocationComparison& comparison = report.comparison.value();
    data.texts.clear();
    data.texts.push_back(std::move(report.text));
    data.texts.push_back(std::move(comparison.bestText));
    for (std::u16string& message : report.debugMessages)
        data.texts.push_back(std::move(message));
    data.steps.clear();
    for (std::size_t i = 0; i < report.steps.size(); ++i) {
        const statcalc::SearchStep& step = report.steps[i];
        data.steps.push_back({static_cast<double>(statcalc::indexOf(step.stat)),
                              step.bought ? 1.0 : 0.0, static_cast<double>(step.levelReached),
                              static_cast<double>(step.cost), pointsNumber(step.pointsLeft),
                              std::holds_alternative<std::int32_t>(step.pointsLeft) ? 1.0 : 0.0,
                              static_cast<double>(comparison.increaseAfterStep.at(i))});
    }
    data.bestIncreaseByBudget = std::move(comparison.bestIncreaseByBudget);
    data.click = {static_cast<double>(data.steps.size()),
                  static_cast<double>(data.texts.size() - kFirstDebugMessage),
                  comparison.searchIsBest ? 1.0 : 0.0, static_cast<double>(comparison.shortfall),
                  static_cast<double>(data.bestIncreaseByBudget.size())};
    return 1;
}

[[gnu::used]] const ClickNumbers* statcalc_click()
{
    return &exchange().click;
}

[[gnu::used]] const StepNumbers* statcalc_steps()
{
    return exchange().steps.data();
}

[[gnu::used]] const float* statcalc_best_by_budget()
{
    return exchange().bestIncreaseByBudget.data();
}

// Text number index and its length in code units; an index out of range reads as an
// empty text.
[[gnu::used]] const char16_t* statcalc_text(std::int32_t index)
{
    const std::u16string* text = textNumbered(index);
    return text ? text->data() : u"";
}

[[gnu::used]] std::int32_t statcalc_text_length(std::int32_t index)
{
    const std::u16string* text = textNumbered(index);
    return text ? static_cast<std::int32_t>(text->size()) : 0;
}

} // extern "C"
