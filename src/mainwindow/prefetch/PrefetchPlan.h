// Which pages to read ahead while one is shown: the pages a Next or
// Previous of page or item leads to, the likelier first (forward before
// back). Pure.
#ifndef TALOMA_PREFETCHPLAN_H
#define TALOMA_PREFETCHPLAN_H

#include <QString>
#include <QStringList>
#include <QVector>

struct PageRef
{
    QString path;
    int page = 0;
    bool operator==(const PageRef& o) const { return page == o.page && path == o.path; }
};

namespace PrefetchPlan {

// files: the image list; index, page, pageCount: the shown item and page.
// Neighbouring items show from their first page.
QVector<PageRef> neighbours(const QStringList& files, int index, int page, int pageCount);

} // namespace PrefetchPlan

#endif
