// What the operator is told about the running scan: pages received and
// pages that could not be written, counted from the start of one scan (a
// continued scan starts again from zero). User-interface thread only; the
// device's thread reports through queued signals.
#ifndef TALOMA_SCANPROGRESS_H
#define TALOMA_SCANPROGRESS_H

class ScanProgress
{
public:
    void begin()
    {
        m_received = 0;
        m_lost = 0;
        m_diskFull = false;
        m_problem = 0;
        m_errorShown = false;
    }
    void pageReceived() { ++m_received; }
    void pagesLost(int pages) { m_lost += pages > 0 ? pages : 0; }
    void diskFull() { m_diskFull = true; }
    void deviceProblem(int code) { m_problem = code; }
    // An error went to the status bar; the end of the scan leaves it there.
    void errorShown() { m_errorShown = true; }

    int received() const { return m_received; }
    int lost() const { return m_lost; }
    bool stoppedForDiskFull() const { return m_diskFull; }
    // The device's problem code (0 for none) that ended the scan.
    int problem() const { return m_problem; }
    bool hadError() const { return m_errorShown || m_lost > 0 || m_problem != 0; }

private:
    int m_received = 0;
    int m_lost = 0;
    bool m_diskFull = false;
    int m_problem = 0;
    bool m_errorShown = false;
};

#endif
