/*
 * Recognises export pages on helper threads that submit() starts only when no helper is idle, each
 * making its own engine and taking pages from one shared queue under m_lock. Finished pages go
 * into a map keyed by their submission number, and takeNext() hands them back strictly in that
 * number's order, whatever order they finish in.
 */
#include "OcrPipeline.h"

#include "OcrEngine.h"

#include <algorithm>
#include <memory>

using imgproc::ocr::OcrEngine;

OcrPipeline::OcrPipeline(std::string languages, int threads)
    : m_languages(std::move(languages)), m_limit(std::max(1, threads))
{}

OcrPipeline::~OcrPipeline()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_closing = true;
        // Queued pages are dropped; a helper busy with a page finishes it before it sees
        // m_closing, so each join waits for at most that page.
        m_jobs.clear();
    }
    m_jobReady.notify_all();
    for (std::thread& helper : m_helpers)
        helper.join();
}

int OcrPipeline::coreCount()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

void OcrPipeline::submit(xm::ImagePtr image)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A helper just started counts as idle only once it reaches its wait, so quick submits may
        // each start one, still capped at m_limit.
        m_jobs.push_back({m_submitted++, std::move(image)});
        // A new helper only when none is waiting for work: a page that an
        // idle engine can take costs no engine load.
        if (m_idleHelpers == 0 && int(m_helpers.size()) < m_limit)
            m_helpers.emplace_back(&OcrPipeline::helperMain, this);
    }
    m_jobReady.notify_one();
}

OcrPipeline::Result OcrPipeline::takeNext()
{
    std::unique_lock<std::mutex> guard(m_lock);
    const int wanted = m_taken;
    // Pages can finish out of order, say page 2 before page 1; the wait holds until index m_taken
    // itself is present.
    m_resultReady.wait(guard, [&] { return m_results.count(wanted) != 0; });
    auto found = m_results.find(wanted);
    Result result = std::move(found->second);
    m_results.erase(found);
    ++m_taken;
    return result;
}

void OcrPipeline::helperMain()
{
    std::unique_ptr<OcrEngine> engine;
    // When creation leaves no engine, every page this helper takes comes back unrecognised,
    // carrying create's code.
    const int engineRc = OcrEngine::create(m_languages, &engine);
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            ++m_idleHelpers;
            m_jobReady.wait(guard, [&] { return m_closing || !m_jobs.empty(); });
            --m_idleHelpers;
            if (m_closing)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        Result result;
        result.rc = engineRc;
        if (engine)
            result.rc = engine->recognise(job.image.get(), &result.page);
        result.image = std::move(job.image);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_results.emplace(job.index, std::move(result));
        }
        m_resultReady.notify_all();
    }
}
