// The help manuals in both languages: every chapter of the source starts a
// page of its own, in order, listed in the contents, with the chosen font
// embedded; and a broken source fails the build instead of writing a PDF.
#include "ManualSource.h"
#include "TestMain.h"

#include <QProcess>
#include <QRawFont>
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

// Qt's PDF writer names a glyph by the first code point that maps to it; the
// CJK fonts map radicals and the unified ideographs to the same glyphs, so
// extracted text can hold a radical where the source had the ideograph. The
// comparison folds every such radical back onto its ideograph by the font.
QHash<QChar, QChar> radicalFolding(const QString& family)
{
    QHash<QChar, QChar> folding;
    if (family.isEmpty())
        return folding;
    const QRawFont font = QRawFont::fromFont(QFont(family));
    QHash<quint32, QChar> ideographByGlyph;
    for (ushort uc = 0x4E00; uc <= 0x9FFF; ++uc) {
        const quint32 glyph = font.glyphIndexesForString(QString(QChar(uc))).value(0);
        if (glyph && !ideographByGlyph.contains(glyph))
            ideographByGlyph.insert(glyph, QChar(uc));
    }
    for (ushort uc = 0x2E80; uc <= 0x2FDF; ++uc) {
        const quint32 glyph = font.glyphIndexesForString(QString(QChar(uc))).value(0);
        if (ideographByGlyph.contains(glyph))
            folding.insert(QChar(uc), ideographByGlyph.value(glyph));
    }
    return folding;
}

QString comparable(QString text, const QHash<QChar, QChar>& folding)
{
    for (QChar& c : text)
        c = folding.value(c, c);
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
    const QHash<QChar, QChar> folding = radicalFolding(manual.fontFamily);

    const int pages = pageCount(pdf);
    // A title page and the contents come before the chapters.
    QVERIFY2(pages >= manual.chapters.size() + 2, qPrintable(QString::number(pages)));
    const QString contents =
        comparable(run("pdftotext", {"-f", "2", "-l", "2", pdf, "-"}), folding);
    QVERIFY(contents.startsWith(comparable(manual.contentsTitle, folding)));

    int page = 3;
    int previousPage = 2;
    for (const ManualChapter& chapter : manual.chapters) {
        const QString title = comparable(chapter.title, folding);
        QVERIFY2(contents.contains(title), qPrintable(chapter.title));
        // The chapter's first page opens with its title: the page break came
        // before it, and no other chapter shares the page.
        while (page <= pages &&
               comparable(firstLine(run("pdftotext", {"-f", QString::number(page), "-l",
                                                      QString::number(page), pdf, "-"})),
                          folding) != title)
            ++page;
        QVERIFY2(page <= pages, qPrintable(QStringLiteral("no page opens with ") + chapter.title));
        QVERIFY(page > previousPage);
        previousPage = page++;
    }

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
