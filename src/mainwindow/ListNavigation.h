// The arithmetic of moving through the image list and through the pages of
// the current file, and the small decisions around showing and saving a
// page. Pure functions over plain numbers and strings, so every rule is
// checked by table without a window.
//
// Indices are 0-based; "no move" is -1 throughout.
#ifndef TALOMA_LISTNAVIGATION_H
#define TALOMA_LISTNAVIGATION_H

#include <QString>

#include <cstdint>

namespace ListNavigation {

// Moving between items, with n items and current index i (-1 for none):
// the index to make current, or -1 to stay.
int firstItem(int n, int i);
int lastItem(int n, int i);
int nextItem(int n, int i);
int previousItem(int n, int i);

// Moving between the p pages of the current file, the shown page being q
// (-1 for none): the page to show, or -1 to stay. Needs a current item.
int firstPage(int p, int q);
int lastPage(int p, int q);
int nextPage(int p, int q);
int previousPage(int p, int q);

// The page-number field: its text as a 1-based page number in 1..p gives
// the 0-based page; anything else (0, too large, not a number) gives -1.
int pageFromField(const QString& text, int p);

// Bits per pixel the status bar shows for an XMImage type (0 for none).
int bitsPerPixelForType(uint32_t type);

// A file of the cache folder: a scanned page not yet saved anywhere else
// (isCachedScan of CachePath.h, kept here for the navigation rules).
bool isCachePage(const QString& fileName, const QString& cachePath);

// The folder the save dialog opens in for a remembered target: the part
// before the last "/" when there is one after the first character, else "".
QString saveDialogFolder(const QString& target);

} // namespace ListNavigation

#endif
