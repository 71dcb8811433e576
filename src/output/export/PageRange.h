// The page range of an export: which items of the image list a typed range
// ("1,3,6", "3-6") names, and whether the text is a range at all. Items are
// counted from 1 in the text and from 0 in the results. Pure functions.
#ifndef TALOMA_EXPORT_PAGERANGE_H
#define TALOMA_EXPORT_PAGERANGE_H

#include <QString>

#include <vector>

class PageRange
{
public:
    // The page-range choice, as the export dialog stores it ("exportType").
    enum Mode
    {
        Chosen = 0,
        All = 1,
        Nominated = 2
    };

    // text: parts separated by ","; each part a number n or a range a-b with
    // 1 <= n <= pageCount, 1 <= a <= b <= pageCount. Empty parts, a leading
    // or trailing "-" and a second "-" are not valid; a number too large for
    // an int counts as 0.
    static bool isValid(const QString& text, int pageCount);

    // The zero-based items to export, ascending and without repeats: the
    // caller's chosen items, every item, or the nominated ones; a nominated
    // text that is not valid gives the chosen items.
    static std::vector<int> pages(Mode mode, const QString& text, int pageCount,
                                  const std::vector<int>& chosen);

private:
    struct Part
    {
        int first = 0;
        int last = 0;
    };
    static bool parsePart(const QString& part, int pageCount, Part* out);
    static bool parseAll(const QString& text, int pageCount, std::vector<Part>* parts);
};

#endif
