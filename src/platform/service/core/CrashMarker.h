// Crash reports are asked for from inside the crash signal handler, where
// only async-signal-safe calls may run: no allocation, no locks, no network.
// So the crash only leaves a marker file (open, write, rename into the
// outbox, under a name the outbox does not send); the next start of the
// library turns each marker into a crash report with the dump, which then
// goes out like any other report.
#ifndef TALOMA_CRASHMARKER_H
#define TALOMA_CRASHMARKER_H

#include <string>

class CrashMarker
{
public:
    // Fixes the outbox folder beforehand (ends with "/"); an empty or too
    // long folder leaves the marker unable to write.
    void prepare(const std::string& outboxFolder);
    // Async-signal-safe. XM_OK or XM_FAILED.
    int write(const char* app, const char* brand, const char* type, const char* crashFile,
              const char* crashInfo) const;

    // Normal context: every marker in the folder becomes a crash report in
    // the outbox and is removed.
    static void collect(const std::string& outboxFolder);

private:
    char m_folder[1024] = {};
};

#endif
