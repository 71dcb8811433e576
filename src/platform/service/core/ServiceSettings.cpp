/*
 * Builds a fresh ServiceSettings from config.ini in the configuration folder on each call to
 * read(). Every value that cannot be read keeps the struct's default. The address is trimmed of
 * blanks and trailing slashes, and each timeout passes through readSeconds.
 */
#include "ServiceSettings.h"

#include "XMBase.h"

namespace {

const char kSection[] = "service";

// Falls back when the key cannot be read or holds zero or less. Values above 86400 are capped, so
// 100000 gives 86400.
long readSeconds(const std::string& file, const char* key, long fallback)
{
    int value = 0;
    if (XMBase_GetProfileInt(file.c_str(), kSection, key, static_cast<int>(fallback), &value) !=
            XM_OK ||
        value <= 0)
        return fallback;
    // A day is more than any request may take; larger values are typing slips.
    return value > 86400 ? 86400 : value;
}

std::string trimmedAddress(std::string text)
{
    const char* space = " \t\r\n";
    text.erase(0, text.find_first_not_of(space) == std::string::npos
                      ? text.size()
                      : text.find_first_not_of(space));
    const size_t end = text.find_last_not_of(space);
    text.erase(end == std::string::npos ? 0 : end + 1);
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace

std::string ServiceSettings::configFolder()
{
    char folder[1024] = {};
    if (XMBase_GetConfigPath(folder, sizeof folder) != XM_OK)
        return std::string();
    return folder;
}

std::string ServiceSettings::outboxFolder()
{
    const std::string folder = configFolder();
    // With no configuration folder the outbox folder is empty too, not a relative "outbox/".
    return folder.empty() ? folder : folder + "outbox/";
}

ServiceSettings ServiceSettings::read()
{
    ServiceSettings s;
    const std::string folder = configFolder();
    // Without a folder the defaults stand: no address and no consent.
    if (folder.empty())
        return s;
    const std::string file = folder + "config.ini";
    char address[2048] = {};
    if (XMBase_GetProfileString(file.c_str(), kSection, "address", "", address, sizeof address) ==
        XM_OK)
        s.address = trimmedAddress(address);
    int consent = 0;
    if (XMBase_GetProfileInt(file.c_str(), kSection, "usage_consent", 0, &consent) == XM_OK)
        s.usageConsent = consent == 1;
    s.connectTimeout = readSeconds(file, "connect_timeout", s.connectTimeout);
    s.stallTimeout = readSeconds(file, "stall_timeout", s.stallTimeout);
    s.requestTimeout = readSeconds(file, "request_timeout", s.requestTimeout);
    return s;
}
