/*
 * Carries out the version manager's service calls over the settings, HTTP client and outbox. A
 * report goes straight to the configured address; without an address, or when the service does not
 * answer, it waits in the outbox. Each later successful contact, either a sent report or a parsed
 * version list, then sends the outbox in order. g_lastReportKept records whether the latest
 * postReport left its body waiting.
 */
#include "ServiceManager.h"

#include "HttpClient.h"
#include "Outbox.h"
#include "ReportBodies.h"
#include "ServiceSettings.h"
#include "VersionFeed.h"
#include "XMBase.h"

#include <atomic>

namespace {

std::atomic<bool> g_lastReportKept{false};

int keepInOutbox(const Outbox& outbox, const std::string& endpoint, const std::string& body)
{
    const int result = outbox.put(endpoint, body);
    g_lastReportKept = result == XM_OK;
    return result;
}

HttpLimits limitsOf(const ServiceSettings& s)
{
    HttpLimits limits;
    limits.connectTimeout = s.connectTimeout;
    limits.stallTimeout = s.stallTimeout;
    limits.requestTimeout = s.requestTimeout;
    return limits;
}

bool isSent(int result, const HttpReply& reply)
{
    return result == XM_OK && reply.status >= 200 && reply.status < 300;
}

// The service refused this report for good (4xx other than time-out and
// too-many-requests): keeping it would block the outbox forever.
bool isRejected(const HttpReply& reply)
{
    // A reply with no status (0) is never rejected, so a network failure keeps the report.
    return reply.status >= 400 && reply.status < 500 && reply.status != 408 && reply.status != 429;
}

} // namespace

// prepare fixes the marker folder here in normal context, since write runs inside a signal
// handler. collect then turns markers from an earlier run into reports.
XMVersionMgrStruct::XMVersionMgrStruct()
{
    const std::string outbox = ServiceSettings::outboxFolder();
    m_crash.prepare(outbox);
    CrashMarker::collect(outbox);
}

int XMVersionMgrStruct::postCrash(const char* app, const char* brand, const char* type,
                                  const char* crashFile, const char* crashInfo) const
{
    return m_crash.write(app, brand, type, crashFile, crashInfo);
}

// Settings are read on every call, so a changed address takes effect at once. A permanent 4xx
// drops the report. Any other failure keeps it, including a network failure, 5xx, 408, 429 or an
// oversized answer.
int XMVersionMgrStruct::postReport(const std::string& endpoint, const std::string& body)
{
    const ServiceSettings settings = ServiceSettings::read();
    const Outbox outbox(ServiceSettings::outboxFolder());
    if (settings.address.empty())
        return keepInOutbox(outbox, endpoint, body);
    HttpReply reply;
    const int result =
        httpPostJson(settings.address + "/" + endpoint, limitsOf(settings), body, &reply);
    if (isSent(result, reply)) {
        g_lastReportKept = false;
        sendOutbox(settings);
        return XM_OK;
    }
    if (isRejected(reply)) {
        XMBase_WriteInfo(2, "service rejected %s report: %ld", endpoint.c_str(), reply.status);
        g_lastReportKept = false;
        return XMVERSION_SERVER;
    }
    XMBase_WriteInfo(2, "service unreachable (%d), %s report kept", result, endpoint.c_str());
    return keepInOutbox(outbox, endpoint, body);
}

int XMVersionMgrStruct::postUsage(const char* app, const char* brand, const char* event)
{
    if (!ServiceSettings::read().usageConsent)
        return XM_OK; // without consent the event is not even kept
    return postReport("usage", usageBody(app, brand, event));
}

int XMVersionMgrStruct::versionList(const char* app, const char* brand, XMVersionInfo** list,
                                    uint32_t* count)
{
    *list = nullptr;
    *count = 0;
    const ServiceSettings settings = ServiceSettings::read();
    if (settings.address.empty())
        return XM_OK; // offline: no versions, and nothing leaves the machine
    // app and brand are percent-encoded so that characters such as "&" or spaces cannot split the
    // query.
    const std::string url =
        settings.address + "/versions?app=" + urlQueryValue(app) + "&brand=" + urlQueryValue(brand);
    HttpReply reply;
    const int result = httpGet(url, limitsOf(settings), kMaxFeedBytes, &reply);
    if (!isSent(result, reply))
        return result == XM_OK ? XMVERSION_SERVER : result;
    std::vector<VersionEntry> entries;
    std::string error;
    if (!parseVersionFeed(reply.body, &entries, &error)) {
        XMBase_WriteInfo(2, "service: %s", error.c_str());
        return XMVERSION_SERVER;
    }
    // The outbox is sent only after a feed parses, as proof that the service answers. A null list
    // from makeVersionList then means no memory, unless the feed was empty.
    sendOutbox(settings);
    *list = makeVersionList(entries, count);
    return entries.empty() || *list ? XM_OK : XM_OUT_OF_MEMORY;
}

// The URL comes from the caller and only the time-outs come from the settings. httpDownloadFile
// applies the same address rule.
int XMVersionMgrStruct::download(const char* url, const char* path, XMVersionProgressFunc progress,
                                 void* param)
{
    const ServiceSettings settings = ServiceSettings::read();
    return httpDownloadFile(url, path, limitsOf(settings), progress, param);
}

// try_to_lock makes a second caller return at once instead of sending the same files twice. Files
// go oldest first, and a file rejected for good is deleted like a sent one. The first other
// failure stops the loop so later reports keep their order, while unreadable files are skipped and
// stay.
void XMVersionMgrStruct::sendOutbox(const ServiceSettings& settings)
{
    std::unique_lock<std::mutex> lock(m_flushing, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    const Outbox outbox(ServiceSettings::outboxFolder());
    for (const std::string& file : outbox.pending()) {
        std::string endpoint;
        std::string body;
        if (!Outbox::read(file, &endpoint, &body)) {
            XMBase_WriteInfo(2, "service outbox: unreadable %s left alone", file.c_str());
            continue;
        }
        if (endpoint == "usage" && !settings.usageConsent) {
            std::remove(file.c_str()); // consent withdrawn since it was kept
            continue;
        }
        HttpReply reply;
        const int result =
            httpPostJson(settings.address + "/" + endpoint, limitsOf(settings), body, &reply);
        if (!isSent(result, reply) && !isRejected(reply))
            return; // the service went away again: the rest waits, in order
        std::remove(file.c_str());
    }
}

bool XMVersionMgrStruct::lastReportKept()
{
    return g_lastReportKept;
}
