// bench_export_ocr OUT_DIR [PAGES]
//
// Renders PAGES (default 20) A4 pages of body text at 300 dpi into OUT_DIR,
// then times, in one process, the same pages made into a searchable PDF two
// ways: as the export command does (ExportWorker, recognising on every core
// at once) and with the recognition pipeline held to one engine, page after
// page. Prints parallel_ms, sequential_ms and ratio. Languages are the
// configured ones (config.ini [ocr] languages), as the export uses them.
#include "ExportWorker.h"
#include "OcrDocument.h"
#include "OcrLanguages.h"
#include "OcrPipeline.h"
#include "XMImgFmt.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

constexpr int kWidth = 2480; // A4 at 300 dpi
constexpr int kHeight = 3508;
constexpr int kDotsPerMeter = 11811;
constexpr int kMargin = 240;

const char* const kWords[] = {
    "invoice",  "delivery",  "payment",   "account",   "contract", "customer", "scanner",
    "document", "reference", "quarterly", "report",    "balance",  "order",    "shipment",
    "address",  "meeting",   "schedule",  "signature", "amount",   "receipt",  "service",
    "the",      "of",        "and",       "for",       "with",     "within",   "before",
    "after",    "due",       "terms",     "total",     "number",   "page",     "date",
};

QString sentence(QRandomGenerator& random)
{
    QStringList words;
    const int count = 6 + int(random.bounded(10));
    for (int i = 0; i < count; ++i)
        words << QString::fromLatin1(kWords[random.bounded(int(std::size(kWords)))]);
    words.first()[0] = words.first().at(0).toUpper();
    return words.join(QLatin1Char(' ')) + QLatin1Char('.');
}

// A heading and paragraphs of 11 pt serif text filling the page, the same
// text for the same page number on every run.
QImage textPage(int number)
{
    QImage page(kWidth, kHeight, QImage::Format_RGB32);
    page.setDotsPerMeterX(kDotsPerMeter);
    page.setDotsPerMeterY(kDotsPerMeter);
    page.fill(Qt::white);
    QRandomGenerator random(quint32(1000 + number));
    QPainter painter(&page);
    painter.setPen(Qt::black);
    QFont heading(QStringLiteral("DejaVu Serif"));
    heading.setPixelSize(75);
    heading.setBold(true);
    painter.setFont(heading);
    painter.drawText(kMargin, kMargin + 75,
                     QStringLiteral("Quarterly report, page %1").arg(number));
    QFont body(QStringLiteral("DejaVu Serif"));
    body.setPixelSize(46); // 11 pt at 300 dpi
    painter.setFont(body);
    const int lineHeight = 70;
    QRect box(kMargin, kMargin + 180, kWidth - 2 * kMargin, 0);
    while (box.bottom() < kHeight - kMargin - 6 * lineHeight) {
        QString paragraph;
        for (int s = 0; s < 4; ++s)
            paragraph += sentence(random) + QLatin1Char(' ');
        const QRect needed = painter.boundingRect(
            QRect(box.left(), box.bottom(), box.width(), kHeight), Qt::TextWordWrap, paragraph);
        painter.drawText(needed, Qt::TextWordWrap, paragraph);
        box.setBottom(needed.bottom() + lineHeight / 2);
    }
    return page;
}

struct ReaderCloser
{
    void operator()(XMImgReaderStruct* reader) const { XMImgFmt_CloseImageReader(reader); }
};
using ReaderPtr = std::unique_ptr<XMImgReaderStruct, ReaderCloser>;

int loadFile(const QString& file, xm::ImagePtr* image)
{
    XMImgReader raw = nullptr;
    int rc = XMImgFmt_OpenImageReader(QFile::encodeName(file).constData(), 0, &raw);
    ReaderPtr reader(raw);
    if (rc != XM_OK || !raw)
        return rc != XM_OK ? rc : XM_FAILED;
    XMImage loaded = nullptr;
    rc = XMImgFmt_LoadImageFromReader(raw, 0, nullptr, 0, 1, &loaded);
    image->reset(loaded);
    return rc == XM_OK && !loaded ? XM_FAILED : rc;
}

int exportParallel(const QString& dir, const QStringList& files)
{
    ExportRequest request;
    request.dir = dir + QLatin1Char('/');
    request.name = QStringLiteral("parallel");
    request.suffix = QStringLiteral(".pdf");
    request.multiPage = true;
    request.ocr = true;
    request.files = files;
    ExportWorker worker(request);
    return worker.run({});
}

// The same document with one engine: each page is read, recognised and
// written before the next is read.
int exportSequential(const QString& dir, const QStringList& files)
{
    using imgproc::ocr::OcrDocument;
    const QByteArray target = QFile::encodeName(dir + QStringLiteral("/sequential.pdf"));
    std::unique_ptr<OcrDocument> document;
    int rc = OcrDocument::open(target.constData(), &document);
    OcrPipeline pipeline(imgproc::ocr::languagesFromSettings(), 1);
    for (int i = 0; rc == XM_OK && i < files.size(); ++i) {
        xm::ImagePtr image;
        rc = loadFile(files.at(i), &image);
        if (rc != XM_OK)
            break;
        pipeline.submit(std::move(image));
        OcrPipeline::Result result = pipeline.takeNext();
        rc = result.rc;
        if (rc == XM_OK)
            rc = document->addPage(result.image.get(), result.page);
    }
    return rc == XM_OK ? document->close() : rc;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int pageCount = args.size() > 2 ? args.at(2).toInt() : 20;
    if (args.size() < 2 || pageCount < 1) {
        std::fprintf(stderr, "usage: bench_export_ocr OUT_DIR [PAGES]\n");
        return 2;
    }
    const QString dir = QDir(args.at(1)).absolutePath();
    QStringList files;
    for (int i = 1; i <= pageCount; ++i) {
        const QString file = dir + QStringLiteral("/text-%1.png").arg(i, 3, 10, QLatin1Char('0'));
        if (!textPage(i).save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        files << file;
    }
    QElapsedTimer timer;
    timer.start();
    const int parallelRc = exportParallel(dir, files);
    const qint64 parallelMs = timer.restart();
    const int sequentialRc = exportSequential(dir, files);
    const qint64 sequentialMs = timer.elapsed();
    std::printf("pages=%d\nengines=%d\nparallel_ms=%lld\nsequential_ms=%lld\nratio=%.2f\n"
                "parallel_result=%d\nsequential_result=%d\n",
                pageCount, OcrPipeline::coreCount(), parallelMs, sequentialMs,
                double(parallelMs) / double(sequentialMs), parallelRc, sequentialRc);
    return parallelRc == XM_OK && sequentialRc == XM_OK ? 0 : 1;
}
