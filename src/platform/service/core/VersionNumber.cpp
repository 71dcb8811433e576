/*
 * Compares two dotted version texts one numeric part at a time, treating a missing part as 0.
 */
#include "VersionNumber.h"

#include <cstdint>

namespace {

const char* skipLead(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    if (*text == 'v' || *text == 'V')
        ++text;
    return text;
}

bool atEnd(const char* text)
{
    return *text == '\0' || *text == ' ' || *text == '\t';
}

// Reads one part and moves past it and its dot.
uint64_t nextPart(const char*& text)
{
    // Any value at or below the limit survives value*10+9 without overflow. Beyond it the value
    // jumps to UINT64_MAX and stays there.
    const uint64_t limit = UINT64_MAX / 10 - 1;
    uint64_t value = 0;
    while (*text >= '0' && *text <= '9') {
        value = value > limit ? UINT64_MAX : value * 10 + static_cast<uint64_t>(*text - '0');
        ++text;
    }
    // Skips a non-digit tail such as "-beta" up to the dot or the end.
    while (!atEnd(text) && *text != '.')
        ++text;
    if (*text == '.')
        ++text;
    return value;
}

} // namespace

int compareVersionTexts(const char* a, const char* b)
{
    a = skipLead(a);
    b = skipLead(b);
    while (!atEnd(a) || !atEnd(b)) {
        const uint64_t partA = atEnd(a) ? 0 : nextPart(a);
        const uint64_t partB = atEnd(b) ? 0 : nextPart(b);
        if (partA != partB)
            return partA < partB ? -1 : 1;
    }
    return 0;
}
