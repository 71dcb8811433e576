// Text recognition of an export's pages on several cores at once, handed
// back in the order the pages were given.
//
// The export worker submits pages as it reads them and takes the results
// oldest first, so documents are written in page order while later pages
// are still being recognised. Each helper thread owns one engine (an engine
// belongs to one thread); helpers are started as pages come, up to the
// thread limit, so a one-page export loads one engine only. At most
// `limit` pages are in hand at a time: submit() is called only while
// inFlight() is below limit(), which bounds memory and makes a stop wait
// for no more than one round of pages.
//
// Used by one thread (the export worker); the helpers are joined in the
// destructor.
#ifndef TALOMA_EXPORT_OCRPIPELINE_H
#define TALOMA_EXPORT_OCRPIPELINE_H

#include "OcrPage.h"
#include "XMHandles.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class OcrPipeline
{
public:
    struct Result
    {
        int rc = 0;
        xm::ImagePtr image;
        imgproc::ocr::OcrPage page;
    };

    // languages: as OcrEngine::create takes them; threads: at least 1.
    OcrPipeline(std::string languages, int threads);
    ~OcrPipeline();
    OcrPipeline(const OcrPipeline&) = delete;
    OcrPipeline& operator=(const OcrPipeline&) = delete;

    // The number of cores, at least 1.
    static int coreCount();

    int limit() const { return m_limit; }
    // Pages submitted and not yet taken.
    int inFlight() const { return m_submitted - m_taken; }

    void submit(xm::ImagePtr image);
    // Waits for the oldest page not yet taken. Only while inFlight() > 0.
    Result takeNext();

private:
    struct Job
    {
        int index = 0;
        xm::ImagePtr image;
    };
    void helperMain();

    const std::string m_languages;
    const int m_limit;
    int m_submitted = 0;
    int m_taken = 0;

    std::mutex m_lock;
    std::condition_variable m_jobReady;
    std::condition_variable m_resultReady;
    std::deque<Job> m_jobs;
    std::map<int, Result> m_results;
    int m_idleHelpers = 0;
    bool m_closing = false;
    std::vector<std::thread> m_helpers;
};

#endif
