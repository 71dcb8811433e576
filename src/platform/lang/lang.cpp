/*
 * Records each call as text in one global log under a mutex and always returns 0. lang_call_log
 * returns the log's own buffer, and a later append may reallocate that buffer.
 */
#include "lang.h"

#include <mutex>
#include <string>

namespace {
std::mutex g_mutex;
std::string g_log;
} // namespace

extern "C" {

int lang_initialize(int flags)
{
    std::lock_guard<std::mutex> guard(g_mutex);
    g_log += "init:" + std::to_string(flags) + ";";
    return 0;
}

int lang_set_code_page(int codePage)
{
    std::lock_guard<std::mutex> guard(g_mutex);
    g_log += "cp:" + std::to_string(codePage) + ";";
    return 0;
}

const char* lang_call_log(void)
{
    std::lock_guard<std::mutex> guard(g_mutex);
    return g_log.c_str();
}

} // extern "C"
