// The translation resources: each of the three files loads from the
// resources and translates, and every tr() text of the program has a
// finished translation in both application files.
#include "ResultText.h"
#include "TestMain.h"
#include "XMBase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// Only whether a message counts as finished is kept, because the comparison needs no translated
// text.
struct Message
{
    bool finished = false;
};
using Catalogue = QMap<QPair<QString, QString>, Message>; // (context, source)

// Reads a .ts file; a message is finished when it has a non-empty
// translation that is not marked unfinished, vanished or obsolete.
Catalogue readTs(const QString& path)
{
    // The catalogue is a QMap keyed by (context, source), so a message repeated in one context
    // keeps the state of its last occurrence; a file that cannot be opened gives an empty
    // catalogue.
    Catalogue result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QXmlStreamReader xml(&file);
    QString context, source, translation, type;
    bool inMessage = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            // The inMessage guard stops a <name> element met inside a message from changing the
            // context.
            if (name == QLatin1String("name") && !inMessage) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                inMessage = true;
                source.clear();
                translation.clear();
                type.clear();
            } else if (name == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (name == QLatin1String("translation")) {
                // The type attribute is read while the reader still sits on the start element; any
                // value at all, such as unfinished, vanished or obsolete, later marks the message
                // as not finished.
                type = xml.attributes().value("type").toString();
                // Only one step is read, so direct character data becomes the translation; plural
                // forms arrive as numerusform children and are appended in the branch below
                // instead.
                if (xml.readNext() == QXmlStreamReader::Characters)
                    translation += xml.text().toString();
            } else if (name == QLatin1String("numerusform")) {
                translation += xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            inMessage = false;
            Message m;
            // For example, a translation made only of spaces is not finished, and neither is 取消
            // with type "unfinished".
            m.finished = !translation.trimmed().isEmpty() && type.isEmpty();
            result.insert({context, source}, m);
        }
    }
    return result;
}

// PATH is searched first, then one fixed directory; an empty result makes the source-scan test
// skip.
QString lupdate()
{
    QString found = QStandardPaths::findExecutable("lupdate");
    if (found.isEmpty())
        found = QStandardPaths::findExecutable("lupdate", {"/usr/lib/qt5/bin"});
    return found;
}

QString tsDir()
{
    return TestEnvironment::sourceDir() + "/resources/translations";
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void resourcesLoad_data();
    void resourcesLoad();
    void resultTextsAreTranslated_data();
    void resultTextsAreTranslated();
    void everySourceTextIsTranslated();
};

void TestTranslations::resourcesLoad_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    QTest::newRow("qt chinese") << ":translation/qt_zh_CN.qm"
                                << "QPlatformTheme"
                                << "Cancel" << QStringLiteral("取消");
    QTest::newRow("app chinese") << ":translation/Scanner_zh_CN.qm"
                                 << "ResultText"
                                 << "Out of memory" << QStringLiteral("内存不足");
    QTest::newRow("app english") << ":translation/Scanner_zh_EN.qm"
                                 << "ResultText"
                                 << "Ocr failed"
                                 << "Ocr failed";
}

void TestTranslations::resourcesLoad()
{
    QFETCH(QString, resource);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    // Checking existence first makes a missing resource report its path rather than a bare load
    // failure.
    QVERIFY2(QFile::exists(resource), qPrintable(resource));
    QTranslator translator;
    QVERIFY(translator.load(resource));
    // A translator that loaded but holds nothing would return an empty string and fail the
    // comparison less clearly.
    QVERIFY(!translator.isEmpty());
    QCOMPARE(translator.translate(context.toLatin1(), source.toUtf8()), expected);
}

void TestTranslations::resultTextsAreTranslated_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("expected");
    const QString en = ":translation/Scanner_zh_EN.qm", cn = ":translation/Scanner_zh_CN.qm";
    QTest::newRow("en memory") << en << int(XM_OUT_OF_MEMORY) << "Out of memory";
    QTest::newRow("en data") << en << int(XM_FILE_DATA_ERROR) << "File data error";
    // 424242 is a code with no text of its own, and it is expected to get the general "Failed"
    // text.
    QTest::newRow("en other") << en << 424242 << "Failed";
    QTest::newRow("cn access") << cn << int(XM_ACCESS_DENIED) << QStringLiteral("访问权限不足");
    QTest::newRow("cn missing file")
        << cn << int(XM_FILE_NOT_EXIST) << QStringLiteral("文件不存在");
    QTest::newRow("cn library") << cn << int(XM_LOAD_DLL_FAILED)
                                << QStringLiteral("加载动态库失败");
    QTest::newRow("cn other") << cn << int(XM_FAILED) << QStringLiteral("失败");
}

void TestTranslations::resultTextsAreTranslated()
{
    QFETCH(QString, resource);
    QFETCH(int, code);
    QFETCH(QString, expected);
    QTranslator translator;
    QVERIFY(translator.load(resource));
    // The translator is installed only around the call, so resultCodeText's lookup uses this file;
    // it is removed before QCOMPARE, which returns from the function on failure.
    QCoreApplication::installTranslator(&translator);
    const QString text = resultCodeText(code);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(text, expected);
}

void TestTranslations::everySourceTextIsTranslated()
{
    const QString tool = lupdate();
    if (tool.isEmpty())
        QSKIP("lupdate is not installed");
    QVERIFY2(QDir(TestEnvironment::sourceDir() + "/src").exists(), "TALOMA_SOURCE_DIR is not set");
    QTemporaryDir work;
    const QString scanned = work.path() + "/scanned.ts";
    QProcess run;
    // lupdate scans the .cpp, .h and .ui files under src into a temporary .ts file, and -locations
    // none leaves out source positions.
    run.start(tool, {"-silent", "-locations", "none", "-extensions", "cpp,h,ui",
                     TestEnvironment::sourceDir() + "/src", "-ts", scanned});
    // The scan is allowed up to 120 s; a non-zero exit shows lupdate's error output as the failure
    // message.
    QVERIFY(run.waitForFinished(120000));
    QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());

    const Catalogue code = readTs(scanned);
    // A known text must be present, so a scan that found nothing cannot pass as fully translated.
    QVERIFY(code.contains({"ResultText", "File data error"}));
    const QMap<QString, Catalogue> files = {
        {"Scanner_zh_EN.ts", readTs(tsDir() + "/Scanner_zh_EN.ts")},
        {"Scanner_zh_CN.ts", readTs(tsDir() + "/Scanner_zh_CN.ts")}};
    QStringList missing;
    for (auto it = code.constBegin(); it != code.constEnd(); ++it) {
        for (auto f = files.constBegin(); f != files.constEnd(); ++f) {
            // value() gives a default Message for an absent key, and its finished is false, so a
            // text missing from a .ts file is reported just like an unfinished one.
            if (!f.value().value(it.key()).finished)
                missing << f.key() + ": " + it.key().first + " / " + it.key().second;
        }
    }
    // The report has one line per text and file, so a text that is lacking in both files appears
    // twice.
    QVERIFY2(
        missing.isEmpty(),
        qPrintable(QString("%1 texts lack a finished translation "
                           "(tools/dev/update-translations.sh, then tools/dev/ts-fill.py):\n%2")
                       .arg(missing.size())
                       .arg(missing.join('\n'))));
}

TALOMA_TEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
