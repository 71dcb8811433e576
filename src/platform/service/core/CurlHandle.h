// Owning wrappers of libcurl handles and the set-up every transfer shares.
#ifndef TALOMA_CURLHANDLE_H
#define TALOMA_CURLHANDLE_H

#include "HttpClient.h"

#include <curl/curl.h>

#include <memory>

struct CurlEasyDeleter
{
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct CurlListDeleter
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

// A transfer of url with the checks and time-outs every request has; null
// when the address is not allowed or libcurl has no memory.
CurlEasy openTransfer(const std::string& url, const HttpLimits& limits);

// The result code of a finished transfer that failed in libcurl.
int resultOfCurl(CURLcode code);

#endif
