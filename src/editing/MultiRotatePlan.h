// Which files a multiple rotation turns: the page choice of the dialog
// applied to the image list. Pure; tests call it directly.
#ifndef TALOMA_MULTIROTATEPLAN_H
#define TALOMA_MULTIROTATEPLAN_H

#include <QStringList>

#include <vector>

// The page choices of the multiple-rotation dialog, as its radio buttons
// number them. Odd and even count the items from 1.
enum class MultiRotatePages
{
    Current = 0,
    Selected = 1,
    Odd = 2,
    Even = 3,
    All = 4
};

// The files to rotate, in list order, each item's file once. items are the
// list's file paths, selected the indices of selected items, current the
// current index (-1 for none). An unknown choice gives no files.
QStringList multiRotateFiles(const QStringList& items, const std::vector<int>& selected,
                             int current, int pageChoice);

#endif
