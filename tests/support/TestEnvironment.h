// A private, throw-away home for one test program: HOME, the XDG folders and
// TMPDIR point into a fresh temporary folder that is removed at the end, and
// Qt runs on the offscreen platform. Made before the application object.
#ifndef TALOMA_TESTENVIRONMENT_H
#define TALOMA_TESTENVIRONMENT_H

#include <QString>

class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    // The temporary home folder (no trailing slash).
    static QString home();
    // Where the build put the programs (build/bin), and the source tree.
    static QString binDir();
    static QString sourceDir();
    // Points SANE at its "test" back-end alone, with `testConf` as the
    // back-end's test.conf (page size, resolution, device count). False when
    // the files cannot be written.
    static bool useSaneTestBackend(const QByteArray& testConf);

private:
    QString m_root;
};

#endif
