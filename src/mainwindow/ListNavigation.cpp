/*
 * Index rules for moving through the image list and through a file's pages. Each returns the
 * 0-based target, or -1 when the move has nowhere to go.
 */
#include "ListNavigation.h"

#include "CachePath.h"

namespace ListNavigation {

int firstItem(int n, int i)
{
    return n >= 1 && i != 0 ? 0 : -1;
}

int lastItem(int n, int i)
{
    return n >= 1 && i != n - 1 ? n - 1 : -1;
}

int nextItem(int n, int i)
{
    if (n < 1)
        return -1;
    // With no current item, next and previous both go to the first item.
    if (i < 0)
        return 0;
    return i < n - 1 ? i + 1 : -1;
}

int previousItem(int n, int i)
{
    if (n < 1)
        return -1;
    if (i < 0)
        return 0;
    return i >= 1 && i < n ? i - 1 : -1;
}

int firstPage(int p, int q)
{
    return p >= 1 && q != 0 ? 0 : -1;
}

int lastPage(int p, int q)
{
    return p >= 1 && q != p - 1 ? p - 1 : -1;
}

int nextPage(int p, int q)
{
    return p >= 1 && q != -1 && q < p - 1 ? q + 1 : -1;
}

int previousPage(int p, int q)
{
    return p >= 1 && q > 0 && q < p ? q - 1 : -1;
}

int pageFromField(const QString& text, int p)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    // The field text is 1-based: " 3 " with p = 5 gives 2, while 0, 6 or non-digits give -1.
    return ok && n >= 1 && n <= p ? n - 1 : -1;
}

int bitsPerPixelForType(uint32_t type)
{
    switch (type) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return 8;
    case 3:
    case 4:
        return 24;
    default:
        return 32;
    }
}

bool isCachePage(const QString& fileName, const QString& cachePath)
{
    return isCachedScan(fileName, cachePath);
}

QString saveDialogFolder(const QString& target)
{
    const int slash = target.lastIndexOf(QLatin1Char('/'));
    // Only forward slashes are searched: "/a/b.pdf" gives "/a", while a name at the root or with
    // no slash gives an empty folder.
    return slash >= 1 ? target.left(slash) : QString();
}

} // namespace ListNavigation
