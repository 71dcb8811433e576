// The service library's HTTP transport on libcurl.
//
// Every request checks its address first: https (certificate and host name
// always verified) anywhere, plain http only to this machine (127.0.0.1, ::1,
// localhost); anything else is refused before a byte is sent. Every request
// has a connect time-out and ends when no byte arrives for the stall
// time-out; requests other than downloads also have an overall limit.
// Redirects are followed only from https to https.
//
// Results are XM_OK or an XMVERSION_* / base-layer code. Safe to use from
// several threads at once (each call has its own transfer).
#ifndef TALOMA_HTTPCLIENT_H
#define TALOMA_HTTPCLIENT_H

#include "XMVersionApi.h"

#include <cstddef>
#include <string>

struct HttpLimits
{
    long connectTimeout = 10;
    long stallTimeout = 30;
    long requestTimeout = 60;
};

struct HttpReply
{
    long status = 0;
    std::string body;
};

// Once per process, before the first transfer; safe from any thread.
void ensureHttpReady();

bool addressAllowed(const std::string& url);
// Percent-encodes everything but unreserved characters, for query values.
std::string urlQueryValue(const std::string& text);

// reply->body holds at most maxBytes; a longer answer fails (XMVERSION_SERVER).
int httpGet(const std::string& url, const HttpLimits& limits, size_t maxBytes, HttpReply* reply);
int httpPostJson(const std::string& url, const HttpLimits& limits, const std::string& json,
                 HttpReply* reply);

// Downloads into "<target>.part" beside the target, continuing an existing
// .part with a range request, and renames it to the target only when
// complete. A stop asked by the progress callback removes the .part
// (XMVERSION_STOPPED); a network failure keeps it for the next attempt
// (XMVERSION_NETWORK); a write failure removes it (XMVERSION_DISK). The target
// name never holds a partial file.
int httpDownloadFile(const std::string& url, const std::string& target, const HttpLimits& limits,
                     XMVersionProgressFunc progress, void* param);

#endif
