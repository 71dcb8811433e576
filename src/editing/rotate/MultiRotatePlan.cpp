/*
 * Picks the files that a multiple rotation turns from the image list, according to a page-choice
 * index.
 */
#include "MultiRotatePlan.h"

#include <algorithm>

QStringList multiRotateFiles(const QStringList& items, const std::vector<int>& selected,
                             int current, int pageChoice)
{
    QStringList files;
    const int count = items.size();
    // A pageChoice that matches no enumerator takes no case and yields an empty list.
    switch (static_cast<MultiRotatePages>(pageChoice)) {
    case MultiRotatePages::Current:
        if (current >= 0 && current < count)
            files << items.at(current);
        break;
    case MultiRotatePages::Selected:
        // In list order, whatever order the selection was made in.
        for (int i = 0; i < count; ++i)
            if (std::find(selected.begin(), selected.end(), i) != selected.end())
                files << items.at(i);
        break;
    case MultiRotatePages::Odd:
        // Odd counts from 1: indexes 0, 2 and 4 are pages 1, 3 and 5.
        for (int i = 0; i < count; i += 2)
            files << items.at(i);
        break;
    case MultiRotatePages::Even:
        for (int i = 1; i < count; i += 2)
            files << items.at(i);
        break;
    case MultiRotatePages::All:
        files = items;
        break;
    }
    // One file listed twice must still be turned once.
    files.removeDuplicates();
    return files;
}
