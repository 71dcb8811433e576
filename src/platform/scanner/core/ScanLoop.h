// One scan of an open device, from the first start() to the end of the batch:
// the pages are assembled from their frames and handed on one by one.
// run() hands the pages on on the calling thread (the layer's scan thread),
// while a thread of its own drives the device one page ahead, so a slow
// receiver (writing and compressing files) does not hold the feeder up. The
// device is used by nothing else meanwhile, except cancel() from any thread.
#ifndef TALOMA_SCANNER_SCANLOOP_H
#define TALOMA_SCANNER_SCANLOOP_H

#include "FrameAssembler.h"
#include "ScanDevice.h"
#include "XMBase.h"
#include "XMHandles.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

namespace xmscan {

struct ScanOutcome
{
    int result = 0; // XM_OK, XMTWAIN_CANCELLED, XMTWAIN_PAPER_JAM...
    int pages = 0;  // pages handed on
};

class ScanLoop
{
public:
    // The image belongs to the loop; it is destroyed when the call returns.
    using PageSink = std::function<void(XMImage image)>;

    ScanLoop(ScanDevice& device, const std::atomic<bool>& cancelRequested);

    // singlePage: one page whatever the source. Otherwise the feeder gives
    // pages until it is empty and any other source one page.
    ScanOutcome run(bool singlePage, const PageSink& sink);

    // True for a source that feeds sheets ("ADF", "Automatic Document
    // Feeder", "Duplex"...), any case.
    static bool isFeederSource(const std::string& source);

private:
    int scanPage(XMImage* image);
    int readFrame(FrameAssembler& assembler);
    void readSettings();
    static void produceMain(void* param);
    void produce();

    ScanDevice& m_device;
    const std::atomic<bool>& m_cancel;
    bool m_feeder = false;
    uint32_t m_xDpi = 0, m_yDpi = 0;
    // Kept for the whole batch, so its buffers serve every page.
    FrameAssembler m_assembler;
    bool m_singlePage = false;

    // The page between the two threads, at most one.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    xm::ImagePtr m_ready;
    xm::ImagePtr m_spare;    // handed on and back, for reuse
    bool m_produced = false; // the device side has ended
    int m_result = 0;
};

} // namespace xmscan

#endif
