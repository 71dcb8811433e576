/*
 * Converts option values between text and the numbers-or-text form a device takes, checking each
 * parsed value against the option's range or list. formatOptionValue writes Bool as "yes" or "no",
 * numbers joined by commas and strings as they stand; parseOptionValue resets the output value,
 * then splits, parses and constrains each part through the helpers in the anonymous namespace.
 * Numbers are read and written with the classic locale, so text written by one process reads back
 * the same in another.
 */
#include "OptionText.h"

#include "XMTwain.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace xmscan {

namespace {

// Casts through unsigned char because tolower only takes values in that range or EOF.
std::string lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Strips spaces and tabs only, from both ends; empty or all-blank text gives an empty string, e.g.
// " 300\t" gives "300".
std::string trimmed(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return std::string();
    const size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// Locale-independent: a value written as "210.5" reads back as 210.5 whatever
// LC_NUMERIC the process runs with.
bool parseNumber(const std::string& text, double* number)
{
    const std::string t = trimmed(text);
    if (t.empty())
        return false;
    std::istringstream in(t);
    in.imbue(std::locale::classic());
    in >> *number;
    // The whole trimmed text must be consumed: "300dpi" reads 300 but peek then sees 'd', so it is
    // refused, and a non-finite result is refused too.
    return !in.fail() && in.peek() == std::char_traits<char>::eof() && std::isfinite(*number);
}

std::string formatNumber(double number, OptionType type)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Int values are rounded to the nearest whole number; Fixed keeps 10 significant digits, so
    // 210.5 is written "210.5".
    if (type == OptionType::Int) {
        out << std::llround(number);
    } else {
        out.precision(10);
        out << number;
    }
    return out.str();
}

bool parseBool(const std::string& text, double* number)
{
    // The words are matched after trimming and in any case, so " ON " reads as 1.
    const std::string t = lower(trimmed(text));
    if (t == "yes" || t == "true" || t == "on" || t == "1") {
        *number = 1;
        return true;
    }
    if (t == "no" || t == "false" || t == "off" || t == "0") {
        *number = 0;
        return true;
    }
    return false;
}

// Checks one number against the constraint; range values snap to the steps.
bool constrain(const OptionDescriptor& option, double* number)
{
    if (option.type == OptionType::Int) {
        // An Int with a real fraction is refused, not rounded: "2.5" fails, while "3.0000000001"
        // becomes 3.
        if (std::fabs(*number - std::round(*number)) > 1e-9)
            return false;
        *number = std::round(*number);
    }
    switch (option.constraint) {
    case OptionConstraint::Range: {
        // Fixed values may lie one 16.16 fixed-point unit outside the range; the clamp below pulls
        // them back inside.
        const double tolerance = option.type == OptionType::Fixed ? 1.0 / 65536 : 0;
        if (*number < option.min - tolerance || *number > option.max + tolerance)
            return false;
        if (option.quant > 0) {
            // Snaps to the nearest step from min: with min 50, max 600, quant 25 and 310, steps =
            // round(10.4) = 10, giving 300; the min with max keeps the top step from passing max.
            double steps = std::round((*number - option.min) / option.quant);
            *number = std::min(option.max, option.min + steps * option.quant);
        }
        *number = std::clamp(*number, option.min, option.max);
        return true;
    }
    case OptionConstraint::WordList: {
        for (double word : option.words) {
            // Int words must match exactly, Fixed within 1/65536; the list's own word replaces the
            // input.
            if (std::fabs(word - *number) <= (option.type == OptionType::Fixed ? 1.0 / 65536 : 0)) {
                *number = word;
                return true;
            }
        }
        return false;
    }
    // No constraint, or a list kind that does not apply to numbers, accepts any number.
    default:
        return true;
    }
}

std::vector<std::string> splitCommas(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // Every comma starts a new part, empty ones included: "1,,2" gives three parts and ""
        // gives one empty part, which parseNumber then refuses.
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

} // namespace

std::string formatOptionValue(const OptionDescriptor& option, const OptionValue& value)
{
    switch (option.type) {
    case OptionType::Bool:
        // An empty value reads as "no".
        return !value.numbers.empty() && value.numbers.front() != 0 ? "yes" : "no";
    case OptionType::Int:
    case OptionType::Fixed: {
        std::string text;
        for (size_t i = 0; i < value.numbers.size(); ++i) {
            if (i)
                text += ',';
            text += formatNumber(value.numbers[i], option.type);
        }
        return text;
    }
    case OptionType::String:
        return value.text;
    default:
        // Button and Group options have no text form.
        return std::string();
    }
}

int parseOptionValue(const OptionDescriptor& option, const std::string& text, OptionValue* value)
{
    *value = OptionValue();
    switch (option.type) {
    case OptionType::Bool: {
        double number = 0;
        if (!parseBool(text, &number))
            return XMTWAIN_INVALID_OPTION;
        value->numbers.push_back(number);
        return XM_OK;
    }
    case OptionType::Int:
    case OptionType::Fixed: {
        const std::vector<std::string> parts = splitCommas(text);
        // A single number for an array option sets every element, as SANE
        // front-ends do for gamma tables.
        if (parts.size() != 1 && int(parts.size()) != option.valueCount)
            return XMTWAIN_INVALID_OPTION;
        // Each part must parse and pass the constraint; with valueCount 3, "1,2" has already been
        // refused above because two parts is neither 1 nor 3.
        for (const std::string& part : parts) {
            double number = 0;
            if (!parseNumber(part, &number) || !constrain(option, &number))
                return XMTWAIN_INVALID_OPTION;
            value->numbers.push_back(number);
        }
        // One number for an array is copied into every element: "128" for a 256-element table
        // gives 256 values of 128.
        if (value->numbers.size() == 1 && option.valueCount > 1)
            value->numbers.assign(size_t(option.valueCount), value->numbers.front());
        return XM_OK;
    }
    case OptionType::String: {
        if (option.constraint == OptionConstraint::StringList) {
            // Exact first, then without regard to case ("color" for "Color").
            auto exact = std::find(option.strings.begin(), option.strings.end(), text);
            if (exact != option.strings.end()) {
                value->text = *exact;
                return XM_OK;
            }
            for (const std::string& s : option.strings) {
                // This pass also trims the text, so " color " matches "Color"; the first match in
                // list order wins and the list's own spelling is stored.
                if (lower(s) == lower(trimmed(text))) {
                    value->text = s;
                    return XM_OK;
                }
            }
            return XMTWAIN_INVALID_OPTION;
        }
        // Free strings are stored untrimmed.
        value->text = text;
        return XM_OK;
    }
    case OptionType::Button:
        // Pressing a button takes no value.
        return XM_OK;
    default:
        return XMTWAIN_INVALID_OPTION;
    }
}

} // namespace xmscan
