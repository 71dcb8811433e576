// The help manuals in both languages: every chapter of the source starts a
// page of its own, in order, listed in the contents, with the chosen font
// embedded and text that reads back as written (also for Chinese, whose
// fonts share glyphs between radicals and ideographs); and a broken source
// fails the build instead of writing a PDF.
#include "CjkTextRepair.h"
#include "ManualSource.h"
#include "TestMain.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

QString binDir()
{
    return qEnvironmentVariable("TALOMA_BIN_DIR");
}

QString run(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Ligatures ("fi") come back as one compatibility character.
QString comparable(QString text)
{
    text = text.normalized(QString::NormalizationForm_KC);
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

int pageCount(const QString& pdf)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run("pdfinfo", {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString firstLine(const QString& pageText)
{
    for (const QString& line : pageText.split('\n'))
        if (!line.trimmed().isEmpty())
            return line;
    return QString();
}

} // namespace

class TestHelpManual : public QObject
{
    Q_OBJECT

private slots:
    void everyChapterStartsItsOwnPage_data();
    void everyChapterStartsItsOwnPage();
    void chapterNeedsATitle();
    void characterMapTargetsFoldOntoIdeographs();
    void brokenSourceFailsWithoutWritingThePdf();
};

void TestHelpManual::everyChapterStartsItsOwnPage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("pdf");
    QTest::newRow("English") << "en" << binDir() + "/TalomaScan_App_Help_manual.pdf";
    QTest::newRow("Chinese") << "zh_CN" << binDir() + "/zh_CN/TalomaScan_App_Help_manual.pdf";
}

void TestHelpManual::everyChapterStartsItsOwnPage()
{
    QFETCH(QString, language);
    QFETCH(QString, pdf);
    Manual manual;
    QString error;
    QVERIFY2(
        ManualSource::read(QStringLiteral(TALOMA_MANUAL_SOURCE "/") + language, &manual, &error),
        qPrintable(error));
    QVERIFY(QFile::exists(pdf));

    const int pages = pageCount(pdf);
    // A title page and the contents come before the chapters.
    QVERIFY2(pages >= manual.chapters.size() + 2, qPrintable(QString::number(pages)));
    const QString contents = comparable(run("pdftotext", {"-f", "2", "-l", "2", pdf, "-"}));
    QVERIFY(contents.startsWith(comparable(manual.contentsTitle)));

    int page = 3;
    int previousPage = 2;
    for (const ManualChapter& chapter : manual.chapters) {
        const QString title = comparable(chapter.title);
        QVERIFY2(contents.contains(title), qPrintable(chapter.title));
        // The chapter's first page opens with its title: the page break came
        // before it, and no other chapter shares the page.
        while (page <= pages &&
               comparable(firstLine(run("pdftotext", {"-f", QString::number(page), "-l",
                                                      QString::number(page), pdf, "-"}))) != title)
            ++page;
        QVERIFY2(page <= pages, qPrintable(QStringLiteral("no page opens with ") + chapter.title));
        QVERIFY(page > previousPage);
        previousPage = page++;
    }

    // Every character reads back as itself: no radical stands in for an
    // ideograph of the same shape.
    const QString all = run("pdftotext", {pdf, "-"});
    for (const QChar c : all)
        QVERIFY2(c.unicode() < 0x2E80 || c.unicode() > 0x2FDF,
                 qPrintable(QStringLiteral("radical U+%1").arg(c.unicode(), 4, 16)));
    int checkExit = 0;
    run("qpdf", {"--check", pdf}, &checkExit);
    QCOMPARE(checkExit, 0);

    int fontsExit = 0;
    const QString fonts = run("pdffonts", {pdf}, &fontsExit);
    QCOMPARE(fontsExit, 0);
    QVERIFY2(fonts.contains(QString(manual.fontFamily).remove(' '), Qt::CaseInsensitive),
             qPrintable(fonts));
}

void TestHelpManual::chapterNeedsATitle()
{
    ManualChapter chapter;
    QVERIFY(ManualSource::splitChapter("\n# Scanning\n\nText\n", &chapter));
    QCOMPARE(chapter.title, QString("Scanning"));
    QCOMPARE(chapter.markdown.trimmed(), QString("Text"));
    QVERIFY(!ManualSource::splitChapter("Scanning\n# Later heading\n", &chapter));
    QVERIFY(!ManualSource::splitChapter("## Scanning\n", &chapter));
    QVERIFY(!ManualSource::splitChapter("# \n", &chapter));
}

void TestHelpManual::characterMapTargetsFoldOntoIdeographs()
{
    const QHash<uint, uint> folding{{0x2F6C, 0x76EE}, {0x2EDA, 0x9875}};
    const QByteArray cmap = "2 beginbfrange\n"
                            "<0000> <0000> <0000>\n"
                            "<0001> <0004> [<5854> <2F6C> <0041> <2EDA>]\n"
                            "<2F6C> <2F6C> <2EDA>\n"
                            "endbfrange\n"
                            "1 beginbfchar\n"
                            "<2EDA> <2F6C>\n"
                            "endbfchar";
    const QByteArray repaired = CjkTextRepair::repairCMap(cmap, folding);
    // Targets change, source codes (glyph numbers) never do.
    QVERIFY(repaired.contains("<0001> <0004> [<5854> <76EE> <0041> <9875>]"));
    QVERIFY(repaired.contains("<2F6C> <2F6C> <9875>"));
    QVERIFY(repaired.contains("<2EDA> <76EE>"));
    QVERIFY(repaired.contains("<0000> <0000> <0000>"));

    // The font the Chinese manual uses draws these radicals with the
    // ideographs' glyphs.
    const QHash<uint, uint> noto = CjkTextRepair::folding("Noto Sans CJK SC");
    QCOMPARE(noto.value(0x2F6C), 0x76EEu); // 目
    QCOMPARE(noto.value(0x2EDA), 0x9875u); // 页
}

void TestHelpManual::brokenSourceFailsWithoutWritingThePdf()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath("src");
    QVERIFY(QDir().mkpath(source));
    QFile conf(source + "/manual.conf");
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("title=Manual\n");
    conf.close();
    QFile chapter(source + "/01.md");
    QVERIFY(chapter.open(QIODevice::WriteOnly));
    chapter.write("No heading here\n");
    chapter.close();

    const QString pdf = dir.filePath("manual.pdf");
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(binDir() + "/taloma-manual-pdf", {source, pdf});
    QVERIFY(tool.waitForFinished(60000));
    QVERIFY(tool.exitCode() != 0);
    QVERIFY(tool.readAll().contains("01.md"));
    QVERIFY(!QFile::exists(pdf));
}

TALOMA_TEST_MAIN(TestHelpManual)
#include "tst_helpmanual.moc"
