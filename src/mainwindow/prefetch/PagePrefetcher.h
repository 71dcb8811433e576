// Pages for the viewer, read ahead on a worker so that Next and Previous
// find them decoded. The shown page is handed over from the cache when it
// is there and current, else it is read at once (waiting for the worker
// when that is reading this very page). The viewer keeps the shown page, so
// the cache holds only pages not on screen: the neighbours, read one at a
// time on a BackgroundJob, each result reaching the cache through the job's
// queued finished() signal. Memory stays within the cache's bound plus the
// one page being read. User-interface thread only.
#ifndef TALOMA_PAGEPREFETCHER_H
#define TALOMA_PAGEPREFETCHER_H

#include "BackgroundJob.h"
#include "PageCache.h"
#include "PrefetchPlan.h"

#include <QObject>
#include <QVector>

class PagePrefetcher : public QObject
{
    Q_OBJECT
public:
    // A few A4 colour pages at 300 dpi (26 MB each) or many smaller ones.
    static constexpr qint64 kDefaultMaxBytes = qint64(256) << 20;

    explicit PagePrefetcher(QObject* parent = nullptr, qint64 maxBytes = kDefaultMaxBytes);
    ~PagePrefetcher() override;

    // The page of path, or null when it cannot be read. A damaged page
    // (what could be decoded of it) sets *damaged; such pages are never
    // read ahead, so the flag always comes from the read made here.
    xm::ImagePtr page(const QString& path, int page, bool* damaged = nullptr);

    // Reads these pages ahead, in this order, instead of those asked for
    // before (a page already being read is finished and kept).
    void prefetch(const QVector<PageRef>& wanted);

    // The page being edited is never served; see PageCache.
    void setEditedPage(const QString& path, int page);
    void invalidate(const QString& path);
    void clear();

    // Off: every page is read when asked for and nothing is kept or read
    // ahead (benchmarks compare with it).
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // Nothing is being read or waiting to be.
    bool isIdle() const { return !m_job.isRunning() && m_queue.isEmpty(); }
    bool isCached(const QString& path, int page) const { return m_cache.contains(path, page); }
    // Pages page() served from the cache and pages it had to read.
    int hits() const { return m_hits; }
    int misses() const { return m_misses; }
    const PageCache& cache() const { return m_cache; }

private:
    void startNext();
    void onJobFinished();
    bool takeJobResult();

    PageCache m_cache;
    BackgroundJob m_job;
    QVector<PageRef> m_queue;
    bool m_enabled = true;
    int m_hits = 0;
    int m_misses = 0;

    // The job's page, set before it starts. The stamp and image are written
    // by the worker and read only after it was joined.
    PageRef m_jobPage;
    FileStamp m_jobStamp;
    xm::ImagePtr m_jobImage;
};

#endif
