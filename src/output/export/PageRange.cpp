/*
 * Parses a typed range into parts by splitting on commas and reading each part one character at a
 * time. Every part is checked against pageCount, and the first part that fails rejects the whole
 * text. pages() turns the parts into zero-based items, sorted with repeats removed.
 */
#include "PageRange.h"

#include <QStringList>

#include <algorithm>
#include <climits>

namespace {

// Appends a decimal digit; a value past INT_MAX becomes -1 and stays there,
// so it reads as 0 (out of range) once the number ends.
void addDigit(long long* value, int digit)
{
    // Once the number has passed INT_MAX it stays at -1, so "99999999999" reads as 0 and is
    // refused, however many digits follow.
    if (*value < 0)
        return;
    *value = *value * 10 + digit;
    if (*value > INT_MAX)
        *value = -1;
}

int finished(long long value)
{
    return value < 0 ? 0 : int(value);
}

} // namespace

bool PageRange::parsePart(const QString& part, int pageCount, Part* out)
{
    if (part.isEmpty())
        return false;
    long long first = 0, second = 0;
    bool dash = false, secondStarted = false;
    for (int i = 0; i < part.size(); ++i) {
        const QChar c = part.at(i);
        if (c == QLatin1Char('-')) {
            // A dash may not start the part or come twice: "-3" and "3--4" are refused here, and
            // so is "3-4-5" at its second dash.
            if (i == 0 || dash || secondStarted)
                return false;
            dash = true;
        } else if (c.isDigit() && c.unicode() < 128) {
            if (dash) {
                secondStarted = true;
                addDigit(&second, c.unicode() - '0');
            } else {
                addDigit(&first, c.unicode() - '0');
            }
        } else {
            return false;
        }
    }
    // A trailing dash, as in "3-", leaves no second number.
    if (dash && !secondStarted)
        return false;
    const int a = finished(first);
    const int b = dash ? finished(second) : a;
    // With pageCount 6, "2-5" passes; "5-2" fails on a > b, "0" fails on a < 1, and "7" fails on a
    // > pageCount.
    if (a < 1 || b < 1 || a > pageCount || b > pageCount || a > b)
        return false;
    out->first = a;
    out->last = b;
    return true;
}

bool PageRange::parseAll(const QString& text, int pageCount, std::vector<Part>* parts)
{
    if (text.isEmpty())
        return false;
    // Empty pieces are kept so that "1,,3" or "1," fails on the empty part instead of being
    // skipped.
    for (const QString& piece : text.split(QLatin1Char(','), Qt::KeepEmptyParts)) {
        Part part;
        if (!parsePart(piece, pageCount, &part))
            return false;
        parts->push_back(part);
    }
    return true;
}

bool PageRange::isValid(const QString& text, int pageCount)
{
    std::vector<Part> parts;
    return parseAll(text, pageCount, &parts);
}

std::vector<int> PageRange::pages(Mode mode, const QString& text, int pageCount,
                                  const std::vector<int>& chosen)
{
    std::vector<int> result;
    std::vector<Part> parts;
    if (mode == All) {
        for (int i = 0; i < pageCount; ++i)
            result.push_back(i);
    } else if (mode == Nominated && parseAll(text, pageCount, &parts)) {
        for (const Part& part : parts)
            for (int n = part.first; n <= part.last; ++n)
                result.push_back(n - 1);
    } else {
        result = chosen;
    }
    // With pageCount 6, "6,3-4,4" yields 5, 2, 3, 3, which becomes 2, 3, 5.
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}
