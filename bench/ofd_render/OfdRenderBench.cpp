// bench_ofd_render make DIR: writes DIR/text.ofd and DIR/text.pdf, the same
// A4 page of 45 lines of Chinese and Latin text (Noto Sans CJK SC, 10.5
// point) placed glyph by glyph, as an OFD producer and a PDF producer
// would write it.
// bench_ofd_render render N FILE: loads the first page of FILE N times
// through XMImgFmt_LoadImage (an OFD page without images draws at 200 dpi)
// and prints "render <processor ms per page> <pages> <wall ms per page>".
#include "XMHandles.h"
#include "XMImgFmt.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The A4 page in millimetres, used only for the OFD PhysicalBox; the PDF gets the same size from
// QPageSize::A4.
constexpr double kPageW = 210, kPageH = 297;
// Each line's top is kMargin plus line times kLineStep, so the last line (44) starts at 20 + 44 ×
// 5.6 = 266.4 mm, inside the 297 mm page.
constexpr double kMargin = 20, kLineStep = 5.6;
constexpr double kSizeMm = 3.7; // 10.5 point
constexpr int kLines = 45;

// User plus system time of the whole process in milliseconds: seconds are multiplied by 1000 and
// microseconds divided by 1000, so 1 s of user time and 250000 µs of system time give 1250 ms.
double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Every third line (line % 3 == 2) is Latin and the others are Chinese. Characters are taken
// cyclically from the source, starting at the line's own index, so neighbouring lines differ. The
// loop stops at 78 Latin or 46 Chinese characters.
QString lineText(int line)
{
    static const QString chinese = QString::fromUtf8(
        "扫描文档的每一页都会保存为图像文件，并可以导出为多页文档或可搜索的文档。");
    static const QString latin =
        QStringLiteral("Scanned pages are kept as image files and exported as documents. ");
    const QString source = line % 3 == 2 ? latin : chinese;
    QString text;
    for (int i = 0; text.size() < (line % 3 == 2 ? 78 : 46); ++i)
        text += source.at((i + line) % source.size());
    return text;
}

// Advances in millimetres of each character at kSizeMm.
QVector<double> advances(const QString& text, const QFontMetricsF& metrics, double mmPerUnit)
{
    QVector<double> out;
    // The metrics are measured at 1000 pixels, so an advance in those units times mmPerUnit
    // (kSizeMm / 1000) is millimetres at the drawn size: an advance of 1000 becomes 3.7 mm.
    for (const QChar ch : text)
        out.append(metrics.horizontalAdvance(ch) * mmPerUnit);
    return out;
}

QByteArray xml(const QString& body)
{
    // The declaration is prepended with no newline, and the result is encoded as UTF-8, the
    // encoding it declares.
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body).toUtf8();
}

bool writeOfd(const QString& dir)
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    // Measuring at 1000 pixels keeps the rounding of advances small before they are scaled down to
    // 3.7 mm.
    font.setPixelSize(1000);
    const QFontMetricsF metrics(font);
    const double mmPerUnit = kSizeMm / 1000;
    const QString ns = QStringLiteral("xmlns:ofd=\"http://www.ofdspec.org/2016\"");
    QString objects;
    for (int line = 0; line < kLines; ++line) {
        const QString text = lineText(line);
        QStringList deltas;
        const QVector<double> adv = advances(text, metrics, mmPerUnit);
        // DeltaX holds the gaps between consecutive glyphs, so a line of n characters gets n − 1
        // values. Each is printed with three decimals, a step of a thousandth of a millimetre.
        for (int i = 0; i + 1 < adv.size(); ++i)
            deltas << QString::number(adv[i], 'f', 3);
        // %4 fills both the boundary height and Size with kSizeMm. Y puts the baseline 0.88 of the
        // size below the boundary's top (3.256 mm). IDs 10 to 54 stay below MaxUnitID 100 and
        // clear of layer 2 and font 3. The two-argument arg fills %6 and %7 in one pass, and the
        // text is escaped to stay valid XML.
        objects += QStringLiteral("<ofd:TextObject ID=\"%1\" Boundary=\"%2 %3 170 %4\" Font=\"3\" "
                                  "Size=\"%4\"><ofd:FillColor Value=\"0 0 0\"/><ofd:TextCode "
                                  "X=\"0\" Y=\"%5\" DeltaX=\"%6\">%7</ofd:TextCode>"
                                  "</ofd:TextObject>")
                       .arg(10 + line)
                       .arg(kMargin)
                       .arg(kMargin + line * kLineStep)
                       .arg(kSizeMm)
                       .arg(kSizeMm * 0.88)
                       .arg(deltas.join(' '), text.toHtmlEscaped());
    }
    // OFD.xml points to Doc_0/Document.xml, which gives the page box, the public resources and the
    // one page's content file. Font ID 3, declared in PublicRes.xml, is what every TextObject's
    // Font="3" refers to.
    const QList<QPair<QString, QByteArray>> entries = {
        {"OFD.xml", xml(QStringLiteral("<ofd:OFD %1 Version=\"1.0\" DocType=\"OFD\"><ofd:DocBody>"
                                       "<ofd:DocInfo><ofd:DocID>0</ofd:DocID></ofd:DocInfo>"
                                       "<ofd:DocRoot>Doc_0/Document.xml</ofd:DocRoot>"
                                       "</ofd:DocBody></ofd:OFD>")
                            .arg(ns))},
        {"Doc_0/Document.xml",
         xml(QStringLiteral("<ofd:Document %1><ofd:CommonData><ofd:MaxUnitID>100</ofd:MaxUnitID>"
                            "<ofd:PageArea><ofd:PhysicalBox>0 0 %2 %3</ofd:PhysicalBox>"
                            "</ofd:PageArea><ofd:PublicRes>PublicRes.xml</ofd:PublicRes>"
                            "</ofd:CommonData><ofd:Pages><ofd:Page ID=\"1\" "
                            "BaseLoc=\"Pages/Page_0/Content.xml\"/></ofd:Pages></ofd:Document>")
                 .arg(ns)
                 .arg(kPageW)
                 .arg(kPageH))},
        {"Doc_0/PublicRes.xml",
         xml(QStringLiteral("<ofd:Res %1 BaseLoc=\"Res\"><ofd:Fonts><ofd:Font ID=\"3\" "
                            "FontName=\"Noto Sans CJK SC\" FamilyName=\"Noto Sans CJK SC\"/>"
                            "</ofd:Fonts></ofd:Res>")
                 .arg(ns))},
        {"Doc_0/Pages/Page_0/Content.xml",
         xml(QStringLiteral("<ofd:Page %1><ofd:Content><ofd:Layer ID=\"2\">%2</ofd:Layer>"
                            "</ofd:Content></ofd:Page>")
                 .arg(ns, objects))},
    };
    // zip(1) packs the entries; the bench needs no zip code of its own.
    QTemporaryDir tree;
    // Parent directories are made before each file. A failed open or a short write abandons the
    // whole make, and the temporary tree is removed when it goes out of scope.
    for (const auto& entry : entries) {
        const QString path = tree.filePath(entry.first);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(entry.second) != entry.second.size())
            return false;
    }
    QProcess zip;
    zip.setWorkingDirectory(tree.path());
    // zip adds to an existing archive, so the old one is deleted first to get a fresh file.
    QFile::remove(dir + "/text.ofd");
    // The names are relative to the working directory, so OFD.xml and Doc_0/… sit at the archive
    // root. -r descends into Doc_0, and -X leaves out extra file attributes.
    zip.start("zip", {"-q", "-r", "-X", dir + "/text.ofd", "OFD.xml", "Doc_0"});
    // False if zip cannot start, runs past 60 s or exits non-zero.
    return zip.waitForFinished(60000) && zip.exitCode() == 0;
}

bool writePdf(const QString& dir)
{
    QPdfWriter pdf(dir + "/text.pdf");
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 1200 dpi one device unit is 1/1200 inch, so unitsPerMm is about 47.24.
    pdf.setResolution(1200);
    QPainter painter(&pdf);
    const double unitsPerMm = 1200 / 25.4;
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(1000);
    // Glyphs are placed by the same 1000-pixel advances as in the OFD, not by the drawn font's own
    // rounded advances, so both files put every glyph at the same spot.
    const QFontMetricsF metrics(font);
    const double mmPerUnit = kSizeMm / 1000;
    QFont drawn(QStringLiteral("Noto Sans CJK SC"));
    // 3.7 mm × 47.24 = 174.8, truncated to a pixel size of 174.
    drawn.setPixelSize(int(kSizeMm * unitsPerMm));
    painter.setFont(drawn);
    painter.setPen(Qt::black);
    for (int line = 0; line < kLines; ++line) {
        const QString text = lineText(line);
        const QVector<double> adv = advances(text, metrics, mmPerUnit);
        double x = kMargin;
        // The same baseline as the OFD's TextCode Y: the line top plus 0.88 of the size.
        const double y = kMargin + line * kLineStep + kSizeMm * 0.88;
        for (int i = 0; i < text.size(); ++i) {
            // Each character is drawn alone at an explicit origin, and x then moves by that
            // character's millimetre advance.
            painter.drawText(QPointF(x * unitsPerMm, y * unitsPerMm), QString(text.at(i)));
            x += adv[i];
        }
    }
    // end() finishes the PDF file, and its result decides the second half of make.
    return painter.end();
}

int render(int repeat, const char* file)
{
    // Both clocks start before the loop, so each page's load and destruction are counted.
    const double cpu0 = cpuMs();
    QElapsedTimer wall;
    wall.start();
    int pages = 0;
    for (int i = 0; i < repeat; ++i) {
        XMImage image = nullptr;
        // Each pass loads page 0 in full and destroys it at once, so only one page is held at a
        // time.
        const int rc = XMImgFmt_LoadImage(file, 0, nullptr, XM_LOAD_FULL, 0, &image);
        XMBase_DestroyImage(image);
        // The first failure ends the run with status 1 and prints no timing.
        if (rc != XM_OK) {
            std::fprintf(stderr, "bench_ofd_render: %s: error %d\n", file, rc);
            return 1;
        }
        ++pages;
    }
    // Both totals are divided by the number of pages loaded, giving milliseconds per page.
    std::printf("render %.1f %d %.1f\n", (cpuMs() - cpu0) / pages, pages,
                double(wall.elapsed()) / pages);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Offscreen lets the bench run without a display, and a platform already set by the caller is
    // kept. The GUI application is needed for font metrics and for painting the PDF.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "make") == 0)
        return writeOfd(argv[2]) && writePdf(argv[2]) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "render") == 0)
        return render(std::atoi(argv[2]), argv[3]);
    // Any other argument list prints usage and returns 2.
    std::fprintf(stderr, "usage: bench_ofd_render make DIR | render N FILE\n");
    return 2;
}
