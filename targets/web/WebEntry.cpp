// The page's way into the computation, with no binding library: the page writes the twelve field
// texts as UTF-16 into a buffer that this file hands out, runs one search, and reads the report and
// the search's steps back as UTF-16 from this module's memory. Plain C functions keep the page's
// glue a few lines long and the same for the WebAssembly and the JavaScript-only build.

#include "model/TargetKind.h"
#include "number/NumberToText.h"
#include "search/ResultText.h"
#include "search/SearchReport.h"
#include "search/StatInputs.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using statcalc::kInputFieldCount;
using statcalc::StatFieldTexts;

// One exchange at a time: the page is single-threaded and each search finishes before it returns.
struct Exchange
{
    // The fields' texts one after the other, in the form's focus order, which is InputField's.
    std::u16string fieldTexts;
    std::array<std::int32_t, kInputFieldCount> fieldLengths{};
    // The report first, then one entry per step.
    std::vector<std::u16string> outputs;
};

Exchange& exchange()
{
    static Exchange instance;
    return instance;
}

// A step for the page: the stat's number, 1 if the level was bought and 0 if not, the level
// reached, its cost and the points left, the numbers as the report writes them, apart by tabs.
std::u16string stepText(const statcalc::SearchStep& step)
{
    std::u16string text = statcalc::intToText(static_cast<std::int32_t>(step.stat));
    for (const std::u16string& part :
         {std::u16string(step.bought ? u"1" : u"0"), statcalc::intToText(step.levelReached),
          statcalc::intToText(step.cost), statcalc::pointsText(step.pointsLeft)}) {
        text.push_back(u'\t');
        text.append(part);
    }
    return text;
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

// Runs the search against a boss (0) or a normal monster (1); returns how many outputs there
// are: the report, then the steps.
[[gnu::used]] std::int32_t statcalc_search(std::int32_t target)
{
    Exchange& data = exchange();
    const statcalc::TargetKind kind =
        target == 0 ? statcalc::TargetKind::Boss : statcalc::TargetKind::Normal;
    statcalc::SearchReport report =
        statcalc::searchReport(kind, splitFieldTexts(data), statcalc::ReportScope::SearchOnly);
    data.outputs.clear();
    data.outputs.push_back(std::move(report.text));
    for (const statcalc::SearchStep& step : report.steps)
        data.outputs.push_back(stepText(step));
    return static_cast<std::int32_t>(data.outputs.size());
}

// Output number index (0 the report) and its length in code units; an index out of range reads
// as an empty text.
[[gnu::used]] const char16_t* statcalc_output(std::int32_t index)
{
    const std::vector<std::u16string>& outputs = exchange().outputs;
    if (index < 0 || static_cast<std::size_t>(index) >= outputs.size())
        return u"";
    return outputs[static_cast<std::size_t>(index)].data();
}

[[gnu::used]] std::int32_t statcalc_output_length(std::int32_t index)
{
    const std::vector<std::u16string>& outputs = exchange().outputs;
    if (index < 0 || static_cast<std::size_t>(index) >= outputs.size())
        return 0;
    return static_cast<std::int32_t>(outputs[static_cast<std::size_t>(index)].size());
}

} // extern "C"
