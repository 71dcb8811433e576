// Makes file permissions bind the test thread even when the tests run as
// root (as CI does), so the failure paths of read-only folders and locked
// files are exercised there too:
//
//   FilePermissionsEnforced enforced;   // for the rows that need it
//   QVERIFY(enforced.active());
//   ... writing into a 0555 folder now fails with EACCES ...
//
// Root ignores permissions through two capabilities, CAP_DAC_OVERRIDE and
// CAP_DAC_READ_SEARCH; they are taken out of the effective set (kept in
// the permitted set) and put back by the destructor. Capabilities belong to
// a thread: code the test runs on other threads keeps root's rights.
#ifndef TALOMA_FILEPERMISSIONSENFORCED_H
#define TALOMA_FILEPERMISSIONSENFORCED_H

#include <cstdint>

class FilePermissionsEnforced
{
public:
    FilePermissionsEnforced();
    ~FilePermissionsEnforced();
    FilePermissionsEnforced(const FilePermissionsEnforced&) = delete;
    FilePermissionsEnforced& operator=(const FilePermissionsEnforced&) = delete;

    // True when permissions now bind this thread.
    bool active() const { return m_active; }
    // True when the rights were dropped (the process runs privileged).
    bool dropped() const { return m_dropped; }

private:
    uint32_t m_saved[2][3] = {}; // effective, permitted, inheritable per word
    bool m_dropped = false;
    bool m_active = false;
};

#endif
