/*
 * Lists the pages to read ahead in order: the next page, the next item's first page, the previous
 * page, then the previous item's first page.
 */
#include "PrefetchPlan.h"

namespace PrefetchPlan {

QVector<PageRef> neighbours(const QStringList& files, int index, int page, int pageCount)
{
    QVector<PageRef> wanted;
    if (index < 0 || index >= files.size())
        return wanted;
    const QString& shown = files.at(index);
    auto add = [&wanted](const PageRef& ref) {
        if (!ref.path.isEmpty() && !wanted.contains(ref))
            wanted.append(ref);
    };
    if (page + 1 < pageCount)
        add({shown, page + 1});
    if (index + 1 < files.size())
        add({files.at(index + 1), 0});
    if (page > 0)
        add({shown, page - 1});
    if (index > 0)
        add({files.at(index - 1), 0});
    // An item next to the shown one with the same path could otherwise add the shown page itself,
    // for example page 0.
    wanted.removeAll(PageRef{shown, page});
    return wanted;
}

} // namespace PrefetchPlan
