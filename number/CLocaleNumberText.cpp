#include "number/CLocaleNumberText.h"

#include "number/UnicodeSpace.h"

namespace statcalc {

namespace {

constexpr char16_t kMinusSign = 0x2212;
// What a code unit becomes; '\0' for one that ends the number.
char cLocaleCharacter(char16_t unit)
{
    if ((unit >= u'0' && unit <= u'9') || unit == u'+' || unit == u'-' || unit == u'.' ||
        unit == u',' || unit == u';' || unit == u'%' || (unit >= u'a' && unit <= u'z'))
        return static_cast<char>(unit);
    if (unit == kMinusSign)
        return '-';
    if (unit >= u'A' && unit <= u'Z')
        return static_cast<char>(unit - u'A' + 'a');
    return '\0';
}

} // namespace

std::optional<std::string> cLocaleNumberText(std::u16string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isUnicodeSpace(text[begin]))
        ++begin;
    while (begin < end && isUnicodeSpace(text[end - 1]))
        --end;
    if (begin == end)
        return std::nullopt;

    std::string result;
    bool seenPoint = false;
    bool seenExponent = false;
    for (const char16_t unit : text.substr(begin, end - begin)) {
        const char character = cLocaleCharacter(unit);
        // Qt keeps a ',' here, but then neither conversion accepts the text.
        if (character == '\0' || character == ',')
            return std::nullopt;
        if (character == '.') {
            if (seenPoint || seenExponent)
                return std::nullopt;
            seenPoint = true;
        }
        seenExponent = seenExponent || character == 'e';
        result.push_back(character);
    }
    return result;
}

} // namespace statcalc
