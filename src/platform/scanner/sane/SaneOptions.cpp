/*
 * Converts SANE option descriptors and values to and from the layer's OptionDescriptor and
 * OptionValue. describeSaneOption copies an option's texts, type, unit, capability flags and
 * constraint into a descriptor. saneValueToOption reads a raw SANE buffer as text or as a list of
 * numbers, and optionToSaneValue writes one back into a buffer sized from the descriptor.
 * Fixed-point words become doubles and back, integers are rounded, and booleans become 0 or 1, so
 * every numeric value travels as a double.
 */
#include "SaneOptions.h"

#include <cmath>
#include <cstring>

namespace xmscan {

namespace {

OptionType typeOf(SANE_Value_Type type)
{
    switch (type) {
    case SANE_TYPE_BOOL:
        return OptionType::Bool;
    case SANE_TYPE_INT:
        return OptionType::Int;
    case SANE_TYPE_FIXED:
        return OptionType::Fixed;
    case SANE_TYPE_STRING:
        return OptionType::String;
    case SANE_TYPE_BUTTON:
        return OptionType::Button;
    default:
        // Group and any unknown value type both map to Group, which options() uses to track group
        // titles.
        return OptionType::Group;
    }
}

OptionUnit unitOf(SANE_Unit unit)
{
    switch (unit) {
    case SANE_UNIT_PIXEL:
        return OptionUnit::Pixel;
    case SANE_UNIT_BIT:
        return OptionUnit::Bit;
    case SANE_UNIT_MM:
        return OptionUnit::Mm;
    case SANE_UNIT_DPI:
        return OptionUnit::Dpi;
    case SANE_UNIT_PERCENT:
        return OptionUnit::Percent;
    case SANE_UNIT_MICROSECOND:
        return OptionUnit::Microsecond;
    default:
        // Units outside this list, SANE_UNIT_NONE included, become None.
        return OptionUnit::None;
    }
}

double wordToNumber(SANE_Value_Type type, SANE_Word word)
{
    // SANE fixed point has 16 fractional bits, so a word of 98304 gives 1.5.
    return type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : double(word);
}

SANE_Word numberToWord(SANE_Value_Type type, double number)
{
    if (type == SANE_TYPE_FIXED)
        return SANE_FIX(number);
    if (type == SANE_TYPE_BOOL)
        return number != 0 ? SANE_TRUE : SANE_FALSE;
    // lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return SANE_Word(std::lround(number));
}

const char* text(const char* s)
{
    // Null SANE strings become empty, so the descriptor's std::string fields never take a null.
    return s ? s : "";
}

} // namespace

OptionDescriptor describeSaneOption(int index, const SANE_Option_Descriptor& sane,
                                    const std::string& group)
{
    OptionDescriptor d;
    d.index = index;
    d.name = text(sane.name);
    d.title = text(sane.title);
    d.description = text(sane.desc);
    // A group option is its own group, and options() passes its title to the options that follow
    // it.
    d.group = sane.type == SANE_TYPE_GROUP ? d.title : group;
    d.type = typeOf(sane.type);
    d.unit = unitOf(sane.unit);
    if (sane.type == SANE_TYPE_INT || sane.type == SANE_TYPE_FIXED)
        d.valueCount = std::max<int>(1, sane.size / int(sizeof(SANE_Word)));
    d.active = SANE_OPTION_IS_ACTIVE(sane.cap);
    d.settable = SANE_OPTION_IS_SETTABLE(sane.cap);
    d.advanced = (sane.cap & SANE_CAP_ADVANCED) != 0;
    d.automatic = (sane.cap & SANE_CAP_AUTOMATIC) != 0;
    switch (sane.constraint_type) {
    case SANE_CONSTRAINT_RANGE:
        // A null range pointer leaves d.constraint at its default, and min, max and quant stay
        // unset.
        if (sane.constraint.range) {
            d.constraint = OptionConstraint::Range;
            d.min = wordToNumber(sane.type, sane.constraint.range->min);
            d.max = wordToNumber(sane.type, sane.constraint.range->max);
            d.quant = wordToNumber(sane.type, sane.constraint.range->quant);
        }
        break;
    case SANE_CONSTRAINT_WORD_LIST:
        // word_list[0] holds the count, so the loop reads indices 1 through that count inclusive.
        if (sane.constraint.word_list) {
            d.constraint = OptionConstraint::WordList;
            // The first word is the number of words after it.
            for (SANE_Word i = 1; i <= sane.constraint.word_list[0]; ++i)
                d.words.push_back(wordToNumber(sane.type, sane.constraint.word_list[i]));
        }
        break;
    case SANE_CONSTRAINT_STRING_LIST:
        if (sane.constraint.string_list) {
            d.constraint = OptionConstraint::StringList;
            // The string list ends with a null pointer.
            for (const SANE_String_Const* s = sane.constraint.string_list; *s; ++s)
                d.strings.push_back(*s);
        }
        break;
    default:
        break;
    }
    return d;
}

OptionValue saneValueToOption(const SANE_Option_Descriptor& sane, const void* raw)
{
    OptionValue value;
    if (sane.type == SANE_TYPE_STRING) {
        const char* s = static_cast<const char*>(raw);
        // strnlen stops at sane.size, so a value with no terminator inside the option's size
        // cannot be read past it; a negative size counts as 0.
        value.text.assign(s, strnlen(s, size_t(std::max<SANE_Int>(0, sane.size))));
    } else if (sane.type == SANE_TYPE_BOOL || sane.type == SANE_TYPE_INT ||
               sane.type == SANE_TYPE_FIXED) {
        // A size of 8 gives 2 words, and a size smaller than a word still reads one.
        const int count = std::max<int>(1, sane.size / int(sizeof(SANE_Word)));
        for (int i = 0; i < count; ++i) {
            SANE_Word word;
            // memcpy avoids an unaligned word read from the byte buffer.
            std::memcpy(&word, static_cast<const uint8_t*>(raw) + i * sizeof(SANE_Word),
                        sizeof word);
            // Any nonzero boolean word becomes exactly 1.
            value.numbers.push_back(sane.type == SANE_TYPE_BOOL ? (word ? 1 : 0)
                                                                : wordToNumber(sane.type, word));
        }
    }
    return value;
}

bool optionToSaneValue(const SANE_Option_Descriptor& sane, const OptionValue& value,
                       std::vector<uint8_t>* raw)
{
    // At least one word, all zeros, so a copied string is already followed by its terminator.
    raw->assign(size_t(std::max<SANE_Int>(sane.size, int(sizeof(SANE_Word)))), 0);
    if (sane.type == SANE_TYPE_STRING) {
        // The device's buffer holds the text and its terminating zero.
        if (value.text.size() + 1 > size_t(sane.size))
            return false;
        // Only the characters are copied, and the zero from assign ends them. An option of size 8
        // takes at most 7 characters.
        std::memcpy(raw->data(), value.text.data(), value.text.size());
        return true;
    }
    // The number count must equal the option's word count exactly; a 3-word option refuses 2 or 4
    // numbers.
    const size_t count = size_t(std::max<int>(1, sane.size / int(sizeof(SANE_Word))));
    if (value.numbers.size() != count)
        return false;
    for (size_t i = 0; i < count; ++i) {
        const SANE_Word word = numberToWord(sane.type, value.numbers[i]);
        std::memcpy(raw->data() + i * sizeof(SANE_Word), &word, sizeof word);
    }
    return true;
}

} // namespace xmscan
