/*
 * Carries out the service's HTTP calls on libcurl. addressAllowed parses the address with
 * libcurl's URL parser and admits https anywhere but plain http only to loopback. openTransfer
 * repeats that check and builds a handle with the shared verification, time-out and redirect
 * settings. httpGet and httpPostJson add an overall time-out and a size-capped body sink, run the
 * transfer and turn the outcome into a result code through finish.
 */
#include "HttpClient.h"

#include "CurlHandle.h"
#include "XMBase.h"

#include <cctype>
#include <mutex>

namespace {

bool isLoopbackHost(std::string host)
{
    for (char& c : host)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return host == "127.0.0.1" || host == "[::1]" || host == "::1" || host == "localhost";
}

struct UrlParts
{
    std::string scheme;
    std::string host;
};

// Fails when libcurl cannot parse url, gives no scheme or host, or gives an empty host. parts is
// filled only when both were read, and curl_free runs on both pointers either way.
bool splitUrl(const std::string& url, UrlParts* parts)
{
    std::unique_ptr<CURLU, void (*)(CURLU*)> handle(curl_url(), curl_url_cleanup);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return false;
    char* scheme = nullptr;
    char* host = nullptr;
    const bool ok = curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                    curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK;
    if (ok) {
        parts->scheme = scheme;
        parts->host = host;
    }
    curl_free(scheme);
    curl_free(host);
    return ok && !parts->host.empty();
}

struct Sink
{
    std::string* body;
    size_t maxBytes;
};

// Refuses a chunk whole once it would pass maxBytes. With maxBytes 100 and 90 bytes held, a
// 20-byte chunk is not cut to 10 but ends the transfer, so the call fails instead of returning a
// shortened answer.
size_t collect(char* data, size_t size, size_t count, void* userData)
{
    auto* sink = static_cast<Sink*>(userData);
    const size_t bytes = size * count;
    if (sink->body->size() + bytes > sink->maxBytes)
        return 0; // ends the transfer: the answer is larger than any we accept
    sink->body->append(data, bytes);
    return bytes;
}

// The status is read even when the transfer failed. In these transfers a write error comes from
// collect refusing an oversized answer, so it counts as a server fault rather than the disk fault
// resultOfCurl would give. A finished answer outside 2xx is a server fault too.
int finish(CURL* curl, CURLcode code, HttpReply* reply)
{
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply->status);
    if (code != CURLE_OK)
        return code == CURLE_WRITE_ERROR ? int(XMVERSION_SERVER) : resultOfCurl(code);
    return reply->status >= 200 && reply->status < 300 ? int(XM_OK) : int(XMVERSION_SERVER);
}

} // namespace

// Threads racing into their first transfer all wait for one curl_global_init.
void ensureHttpReady()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool addressAllowed(const std::string& url)
{
    UrlParts parts;
    if (url.find_first_of(" \t\r\n") != std::string::npos || !splitUrl(url, &parts))
        return false;
    if (parts.scheme == "https")
        return true;
    return parts.scheme == "http" && isLoopbackHost(parts.host);
}

// Works per byte with upper-case hex, so "a b" gives "a%20b" and the UTF-8 bytes C3 A9 of "é" give
// "%C3%A9".
std::string urlQueryValue(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

int resultOfCurl(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return XM_OK;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return XMVERSION_REFUSED;
    case CURLE_ABORTED_BY_CALLBACK:
        return XMVERSION_STOPPED;
    case CURLE_HTTP_RETURNED_ERROR:
        return XMVERSION_SERVER;
    case CURLE_OUT_OF_MEMORY:
        return XM_OUT_OF_MEMORY;
    case CURLE_WRITE_ERROR:
        return XMVERSION_DISK;
    default:
        return XMVERSION_NETWORK;
    }
}

CurlEasy openTransfer(const std::string& url, const HttpLimits& limits)
{
    ensureHttpReady();
    UrlParts parts;
    if (!addressAllowed(url) || !splitUrl(url, &parts))
        return CurlEasy();
    CurlEasy curl(curl_easy_init());
    if (!curl)
        return curl;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L); // time-outs must not raise signals in threads
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits.connectTimeout);
    // A rate under one byte per second for stallTimeout seconds ends the transfer, which is how
    // the stall time-out works.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.stallTimeout);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "TalomaScan/" TALOMA_VERSION);
    if (parts.scheme == "https") {
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    } else {
        // Plain http stays on this machine: no proxy, no redirect elsewhere.
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    }
    return curl;
}

// A null handle is told apart by checking the address again: a refused address, or else libcurl
// had no memory. sink lives in this frame, which outlasts curl_easy_perform.
int httpGet(const std::string& url, const HttpLimits& limits, size_t maxBytes, HttpReply* reply)
{
    reply->status = 0;
    reply->body.clear();
    CurlEasy curl = openTransfer(url, limits);
    if (!curl)
        return addressAllowed(url) ? int(XM_OUT_OF_MEMORY) : int(XMVERSION_REFUSED);
    Sink sink{&reply->body, maxBytes};
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, limits.requestTimeout);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &sink);
    return finish(curl.get(), curl_easy_perform(curl.get()), reply);
}

int httpPostJson(const std::string& url, const HttpLimits& limits, const std::string& json,
                 HttpReply* reply)
{
    reply->status = 0;
    reply->body.clear();
    CurlEasy curl = openTransfer(url, limits);
    if (!curl)
        return addressAllowed(url) ? int(XM_OUT_OF_MEMORY) : int(XMVERSION_REFUSED);
    // The header list is freed on return, after the transfer has finished. The body is sent with
    // its explicit size, and the answer is capped at 64 KiB.
    CurlList headers(curl_slist_append(nullptr, "Content-Type: application/json"));
    Sink sink{&reply->body, 64 * 1024};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_TIMEOUT, limits.requestTimeout);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(json.size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, json.data());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    return finish(c, curl_easy_perform(c), reply);
}
