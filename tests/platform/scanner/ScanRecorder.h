// Collects what a scan hands to its callbacks, for the scanner layer tests.
#ifndef TALOMA_TESTS_SCANRECORDER_H
#define TALOMA_TESTS_SCANRECORDER_H

#include "XMTwain.h"

#include <QByteArray>
#include <QVector>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

// One page as the recorder kept it; the pixel bytes are copied, so the record stays readable after
// the callback returns.
struct ScannedPage
{
    XMImageInfo info{};
    uint32_t xDpi = 0, yDpi = 0;
    QByteArray pixels; // widthStep * height bytes, copied in the callback
};

class ScanRecorder
{
public:
    // Runs on the scan thread after each page is recorded.
    std::function<void(int pages)> afterPage;

    // Registered with this recorder as param; every event code is appended in arrival order under
    // m_mutex, and waiters are woken so waitFinished can look again.
    static void onEvent(XMTwainDS, int32_t event, void* param)
    {
        auto* self = static_cast<ScanRecorder*>(param);
        std::lock_guard<std::mutex> guard(self->m_mutex);
        self->m_events.push_back(event);
        self->m_changed.notify_all();
    }

    static void onImage(XMTwainDS, XMImage image, void* param)
    {
        auto* self = static_cast<ScanRecorder*>(param);
        ScannedPage page;
        XMBase_GetImageInfo(image, &page.info);
        XMBase_GetImageDpi(image, &page.xDpi, &page.yDpi);
        unsigned char* data = nullptr;
        XMBase_GetImageData(image, &data);
        // Copies widthStep * height bytes, padding at the end of each row included; the tests that
        // read rows back step by widthStep.
        page.pixels = QByteArray(reinterpret_cast<const char*>(data),
                                 int(page.info.widthStep * page.info.height));
        // The count is read while the lock is held, and afterPage runs only once the lock is
        // released, so the hook can call events() or pages() without locking the non-recursive
        // mutex a second time on the same thread.
        int count;
        {
            std::lock_guard<std::mutex> guard(self->m_mutex);
            self->m_pages.push_back(page);
            count = self->m_pages.size();
            self->m_changed.notify_all();
        }
        if (self->afterPage)
            self->afterPage(count);
    }

    // Both callbacks get this recorder as param and dereference it, so the recorder has to outlive
    // the scan it was enabled for.
    int enable(XMTwainDS ds) { return XMTwain_EnableDS(ds, 0, 0, onEvent, this, onImage, this); }
    int enableSingle(XMTwainDS ds)
    {
        return XMTwain_EnableDSWithSingleScan(ds, 0, onEvent, this, onImage, this);
    }

    // Returns false if no SCAN_FINISHED event arrives within the timeout; the predicate is checked
    // under the lock, so an event recorded before the wait began is still seen.
    bool waitFinished(int milliseconds = 30000)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] {
            return m_events.contains(XMTWAIN_EVENT_SCAN_FINISHED);
        });
    }
    bool waitPages(int count, int milliseconds = 30000)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // True once at least count pages are recorded; with 30000 ms and too few pages, it returns
        // false.
        return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                  [&] { return m_pages.size() >= count; });
    }
    // Returns a copy made under the lock, so the caller can go through it while the scan thread
    // keeps appending.
    QVector<int> events()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_events;
    }
    QVector<ScannedPage> pages()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_pages;
    }

private:
    // Guards m_events and m_pages; m_changed is notified after each change to either of them.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QVector<int> m_events;
    QVector<ScannedPage> m_pages;
};

#endif
