#include "PagePrefetcher.h"

#include "PageFiles.h"

PagePrefetcher::PagePrefetcher(QObject* parent, qint64 maxBytes)
    : QObject(parent), m_cache(maxBytes)
{
    connect(&m_job, &BackgroundJob::finished, this, &PagePrefetcher::onJobFinished);
}

PagePrefetcher::~PagePrefetcher()
{
    // The worker writes into members that go before the job does.
    m_queue.clear();
    m_job.requestStop();
    m_job.wait();
}

xm::ImagePtr PagePrefetcher::page(const QString& path, int page, bool* damaged)
{
    if (damaged)
        *damaged = false;
    if (!m_enabled)
        return PageFiles::loadPage(path, page, damaged);
    const FileStamp stamp = FileStamp::of(path);
    xm::ImagePtr cached = m_cache.take(path, page, stamp);
    // Asked for while the worker reads it: the rest of that read is
    // shorter than a new one.
    if (!cached && m_job.isRunning() && m_jobPage == PageRef{path, page}) {
        m_job.wait();
        if (takeJobResult())
            cached = m_cache.take(path, page, stamp);
    }
    if (cached) {
        ++m_hits;
        return cached;
    }
    ++m_misses;
    return PageFiles::loadPage(path, page, damaged);
}

void PagePrefetcher::prefetch(const QVector<PageRef>& wanted)
{
    m_queue.clear();
    if (!m_enabled)
        return;
    for (const PageRef& ref : wanted)
        if (!m_cache.contains(ref.path, ref.page) && !(m_job.isRunning() && ref == m_jobPage))
            m_queue.append(ref);
    startNext();
}

void PagePrefetcher::setEditedPage(const QString& path, int page)
{
    m_cache.setEditedPage(path, page);
}

void PagePrefetcher::invalidate(const QString& path)
{
    m_cache.invalidate(path);
}

void PagePrefetcher::clear()
{
    m_queue.clear();
    m_cache.clear();
}

void PagePrefetcher::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        clear();
}

void PagePrefetcher::startNext()
{
    if (m_job.isRunning() || !m_enabled)
        return;
    while (!m_queue.isEmpty()) {
        m_jobPage = m_queue.takeFirst();
        if (m_cache.contains(m_jobPage.path, m_jobPage.page))
            continue;
        m_jobStamp = FileStamp();
        m_jobImage.reset();
        const PageRef ref = m_jobPage;
        if (m_job.start([this, ref](BackgroundJob::Control& control) {
                if (control.stopRequested())
                    return int(XM_OK);
                // The stamp before the read: a file replaced meanwhile
                // shows as changed at the next look-up.
                m_jobStamp = FileStamp::of(ref.path);
                bool damaged = false;
                m_jobImage = PageFiles::loadPage(ref.path, ref.page, &damaged);
                if (damaged) // read again when shown, so the damage is told
                    m_jobImage.reset();
                return int(XM_OK);
            }))
            return;
    }
    m_jobPage = PageRef();
}

// The worker has been joined: its stamp and image are ours to read.
bool PagePrefetcher::takeJobResult()
{
    if (!m_jobImage || !m_enabled)
        return false;
    const bool kept = m_cache.insert(m_jobPage.path, m_jobPage.page, m_jobStamp, m_jobImage);
    m_jobImage.reset();
    return kept;
}

void PagePrefetcher::onJobFinished()
{
    takeJobResult();
    m_jobPage = PageRef();
    startNext();
}
