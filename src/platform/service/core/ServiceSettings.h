// The service library's settings: section [service] of the program's
// config.ini in the base layer's configuration folder. Read on every request,
// so a changed address or consent counts at once.
#ifndef TALOMA_SERVICESETTINGS_H
#define TALOMA_SERVICESETTINGS_H

#include <string>

struct ServiceSettings
{
    // Base address of the service without a trailing "/"; empty: offline.
    std::string address;
    // Usage events leave the program only with the user's consent.
    bool usageConsent = false;
    // Seconds. The defaults suit a real network; tests shorten them.
    long connectTimeout = 10;
    long stallTimeout = 30;   // no byte received for this long ends a transfer
    long requestTimeout = 60; // whole request, except downloads

    static ServiceSettings read();
    // The configuration folder, ending with "/"; empty when unknown.
    static std::string configFolder();
    // <configuration folder>outbox/
    static std::string outboxFolder();
};

#endif
