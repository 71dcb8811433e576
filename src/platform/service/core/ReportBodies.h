// The JSON bodies of the reports the service receives.
#ifndef TALOMA_REPORTBODIES_H
#define TALOMA_REPORTBODIES_H

#include <string>

std::string feedbackBody(const char* app, const char* brand, const char* type, const char* comments,
                         const char* contact);
// The dump file travels in Base64 when it is at most 4 MiB.
std::string crashBody(const char* app, const char* brand, const char* type, const char* crashFile,
                      const char* crashInfo);
std::string usageBody(const char* app, const char* brand, const char* event);

#endif
