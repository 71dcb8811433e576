// The about box's text from the driver's custom information record, and the
// choice of the help manual.
#include "AboutText.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace {

// The record as the driver lays it out: each field at its byte offset.
XMTwainDeviceCustomInfo recordWith(const QList<QPair<int, QByteArray>>& fields)
{
    // The assert ties the local buffer to the size of the driver's struct, so a change to that
    // struct stops the build here instead of copying too few or too many bytes.
    static_assert(sizeof(XMTwainDeviceCustomInfo) == 1072, "the driver's record is 1072 bytes");
    // The buffer starts zeroed, so every field not listed reads as empty. A field that fills its
    // whole width without a NUL runs straight into the bytes of the next field.
    char bytes[1072] = {};
    for (const auto& f : fields)
        std::memcpy(bytes + f.first, f.second.constData(), size_t(f.second.size()));
    XMTwainDeviceCustomInfo info;
    // The struct is filled as raw bytes rather than through member names, so the test checks the
    // offsets exactly as the driver writes them.
    std::memcpy(&info, bytes, sizeof info);
    return info;
}

// The helper creates any missing parent folders, then writes a PDF header line so the file is not
// empty. A failed QVERIFY here returns only from this helper, not from the calling test.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
}

} // namespace

class TestAboutText : public QObject
{
    Q_OBJECT

private slots:
    void withoutScannerNamesProgramAndPrompts();
    void driverFieldsAreReadAtTheirOffsets();
    void fieldsAreBoundedAndEscaped();
    void helpManual_data();
    void helpManual();
};

void TestAboutText::withoutScannerNamesProgramAndPrompts()
{
    // With a null record, the text holds the program name, the version and the prompt to pick a
    // device, and nothing else.
    const QString text = AboutText::build("TalomaScan", "1.2.3", nullptr);
    QCOMPARE(text, QStringLiteral("<p><b>TalomaScan</b></p><p>Version: 1.2.3</p>"
                                  "<p>Please go to 'Menu Bar ->Scan' to select a device</p>"));
}

void TestAboutText::driverFieldsAreReadAtTheirOffsets()
{
    const XMTwainDeviceCustomInfo info = recordWith({{40, "3.1.4"},
                                                     {72, "Example Imaging"},
                                                     {200, "(c) 2026 Example"},
                                                     {264, "https://example.org"},
                                                     {392, "+86 10 1234"},
                                                     {424, "1 Example Road"},
                                                     {680, "https://map.example.org/x"}});
    const QString text = AboutText::build("TalomaScan", "1.0.0", &info);
    // The output order is not the offset order: the address at 424 is shown before the telephone
    // at 392. The website and GPS fields become links.
    QCOMPARE(text, QStringLiteral("<p><b>TalomaScan</b></p><p>Version: 1.0.0</p>"
                                  "<p>DriverVer: 3.1.4</p>"
                                  "<p>Vendor: Example Imaging</p>"
                                  "<p>Copyright: (c) 2026 Example</p>"
                                  "<p>Company website: <a "
                                  "href=https://example.org>https://example.org</p>"
                                  "<p>Company address: 1 Example Road</p>"
                                  "<p>Company telephone: +86 10 1234</p>"
                                  "<p>Company GPS: <a href=https://map.example.org/x>Baidu map "
                                  "access</p>"));
}

void TestAboutText::fieldsAreBoundedAndEscaped()
{
    // The vendor fills its 128 bytes with no NUL; the copyright follows it.
    const XMTwainDeviceCustomInfo info =
        recordWith({{40, "<b>1</b>"}, {72, QByteArray(128, 'V')}, {200, "C&D"}});
    const QString text = AboutText::build("TalomaScan", "1.0.0", &info);
    QVERIFY(text.contains("<p>Vendor: " + QString(128, 'V') + "</p>"));
    // Driver text is HTML-escaped, so markup inside a field is shown as text and not rendered.
    QVERIFY(text.contains("<p>DriverVer: &lt;b&gt;1&lt;/b&gt;</p>"));
    QVERIFY(text.contains("<p>Copyright: C&amp;D</p>"));
    // Fields the driver left empty are not shown at all.
    QVERIFY(!text.contains("Company"));
}

void TestAboutText::helpManual_data()
{
    // The columns are: whether the standard manual exists, whether the zh_CN copy exists, whether
    // the interface is Chinese, and the expected path relative to the folder. An empty path means
    // no manual.
    QTest::addColumn<bool>("standard");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("chosen");
    const QString name = "TalomaScan_App_Help_manual.pdf";
    // A Chinese interface prefers the zh_CN copy and falls back to the standard file. An English
    // interface never uses the translated copy, so with only that copy present it gets nothing.
    QTest::newRow("chinese, both") << true << true << true << "zh_CN/" + name;
    QTest::newRow("english, both") << true << true << false << name;
    QTest::newRow("chinese, only standard") << true << false << true << name;
    QTest::newRow("chinese, only translated") << false << true << true << "zh_CN/" + name;
    QTest::newRow("english, only translated") << false << true << false << "";
    QTest::newRow("none") << false << false << true << "";
}

void TestAboutText::helpManual()
{
    QFETCH(bool, standard);
    QFETCH(bool, translated);
    QFETCH(bool, chinese);
    QFETCH(QString, chosen);
    // Each row gets a fresh temporary folder, which is removed when dir goes out of scope, so rows
    // never see each other's files.
    QTemporaryDir dir;
    const QString name = "TalomaScan_App_Help_manual.pdf";
    if (standard)
        touch(dir.filePath(name));
    if (translated)
        touch(dir.filePath("zh_CN/" + name));
    // An empty expected value is compared as a null QString, so "no manual" must come back as an
    // empty string and not as the folder path.
    QCOMPARE(AboutText::helpManual(dir.path(), chinese),
             chosen.isEmpty() ? QString() : dir.filePath(chosen));
}

TALOMA_TEST_GUILESS_MAIN(TestAboutText)
#include "tst_abouttext.moc"
