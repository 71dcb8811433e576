/*
 * Renders a Manual into an A4 PDF in two passes. First, write lays out each chapter as its own
 * QTextDocument sized to the page body, so the chapters' page counts give the numbers in the
 * contents. Then it paints the title page, the contents and every chapter page with its footer
 * into an in-memory buffer. chapterDocument and fitImages read m_page and m_bodyHeight, which
 * write sets from the writer's page layout before it builds any document. save then folds CJK
 * radicals in the PDF's character maps when the font has any, and writes the result through
 * QSaveFile.
 */
#include "ManualPrinter.h"

#include "CjkTextRepair.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

namespace {

// Device pixels per inch of the PDF writer; m_pointToPixel = 300 / 72 ≈ 4.17 turns point measures
// into these pixels.
constexpr int kResolution = 300;
constexpr qreal kBodyPointSize = 10.5;
// Height in points kept free at the bottom of the printable area for the footer: 24 × 4.17 ≈ 100
// pixels come off the body height.
constexpr qreal kFooterPoints = 24;
// Screenshots are taken at screen resolution (96 dpi); on paper they are
// shown at that size unless wider than this share of the text width (or
// taller than this share of the page).
constexpr qreal kScreenDpi = 96;
constexpr qreal kMaxImageShare = 0.9;

// A local file comes back from the document's loader as its bytes.
QImage loadedImage(const QVariant& resource)
{
    // A local image file reaches this point as its raw bytes and is decoded here; other resources
    // may already hold a QImage.
    if (resource.type() == QVariant::ByteArray)
        return QImage::fromData(resource.toByteArray());
    return resource.value<QImage>();
}

} // namespace

ManualPrinter::ManualPrinter(const Manual& manual) : m_manual(manual)
{
    // "DejaVu Sans" is used when manual.conf names no font.
    m_font = QFont(manual.fontFamily.isEmpty() ? QStringLiteral("DejaVu Sans") : manual.fontFamily);
    m_font.setPointSizeF(kBodyPointSize);
    m_pointToPixel = kResolution / 72.0;
}

ManualPrinter::~ManualPrinter() = default;

std::unique_ptr<QTextDocument> ManualPrinter::chapterDocument(const ManualChapter& chapter,
                                                              QPagedPaintDevice* device) const
{
    auto document = std::make_unique<QTextDocument>();
    // With the writer as paint device, text is measured in its 300 dpi pixels, so the page breaks
    // of the layout match what is painted.
    document->documentLayout()->setPaintDevice(device);
    document->setDefaultFont(m_font);
    // Relative image paths in the Markdown resolve against the language folder; the trailing slash
    // makes that folder the base rather than its parent.
    document->setBaseUrl(QUrl::fromLocalFile(m_manual.baseDir + '/'));
    // splitChapter removed the title line, so it is put back here as a level-one heading.
    document->setMarkdown(QStringLiteral("# ") + chapter.title + QStringLiteral("\n\n") +
                          chapter.markdown);
    fitImages(document.get());
    // The page size is set only after the images are sized; pageCount then counts body-high pages,
    // and drawChapterPage paints one of them at a time.
    document->setPageSize(QSizeF(m_page.width(), m_bodyHeight));
    return document;
}

void ManualPrinter::fitImages(QTextDocument* document) const
{
    // Image sizes are given in screen pixels; the layout scales them to the
    // printer's resolution.
    const qreal toScreen = kScreenDpi / kResolution;
    // Example: a 2000-pixel text width allows 2000 × 0.9 × 0.32 = 576 screen pixels.
    const qreal maxWidth = m_page.width() * kMaxImageShare * toScreen;
    const qreal maxHeight = m_bodyHeight * kMaxImageShare * toScreen;
    QTextCursor cursor(document);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QImage image =
                loadedImage(document->resource(QTextDocument::ImageResource, QUrl(format.name())));
            if (image.isNull())
                continue;
            const qreal natural = image.width();
            // Never wider than the text, never taller than most of a page.
            const qreal width =
                qMin(qMin(natural, maxWidth), maxHeight * image.width() / image.height());
            format.setWidth(width);
            format.setHeight(width * image.height() / image.width());
            // The image fragment's range is selected so that the new format, with its size,
            // replaces only that image.
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

void ManualPrinter::drawTitlePage(QPainter* painter) const
{
    QFont title = m_font;
    title.setPointSizeF(28);
    title.setBold(true);
    painter->setFont(title);
    // The title fills a band from 30% to 45% of the page height, aligned to the band's bottom; the
    // subtitle starts 40 × 4.17 / 4 ≈ 42 pixels (10 points) lower.
    const QRectF upper(0, m_page.height() * 0.3, m_page.width(), m_page.height() * 0.15);
    painter->drawText(upper, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, m_manual.title);
    QFont subtitle = m_font;
    subtitle.setPointSizeF(14);
    painter->setFont(subtitle);
    const QRectF lower(0, upper.bottom() + 40 * m_pointToPixel / 4, m_page.width(),
                       m_page.height() * 0.2);
    painter->drawText(lower, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_manual.subtitle);
}

void ManualPrinter::drawContents(QPainter* painter, const QVector<int>& firstPages) const
{
    QFont heading = m_font;
    heading.setPointSizeF(20);
    heading.setBold(true);
    painter->setFont(heading);
    // A 48-point band holds the heading; the entries follow at 24-point spacing, starting half a
    // line below it.
    const qreal headingHeight = 48 * m_pointToPixel;
    painter->drawText(QRectF(0, 0, m_page.width(), headingHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      m_manual.contentsTitle);
    QFont entry = m_font;
    entry.setPointSizeF(12);
    painter->setFont(entry);
    const qreal line = 24 * m_pointToPixel;
    qreal y = headingHeight + line / 2;
    for (int i = 0; i < m_manual.chapters.size(); ++i, y += line) {
        const QRectF row(0, y, m_page.width(), line);
        // firstPages needs one entry per chapter, in the chapters' order.
        const QString number = QString::number(firstPages.at(i));
        painter->drawText(row, Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("%1.  %2").arg(i + 1).arg(m_manual.chapters.at(i).title));
        painter->drawText(row, Qt::AlignRight | Qt::AlignVCenter, number);
    }
}

void ManualPrinter::drawChapterPage(QPainter* painter, QTextDocument* document, int index) const
{
    painter->save();
    // The page index picks a body-high slice of the chapter's layout. Moving the painter up by the
    // slice's top draws that slice at the top of the page, and the clip keeps the next slice's
    // text out.
    const QRectF clip(0, index * m_bodyHeight, m_page.width(), m_bodyHeight);
    painter->translate(0, -clip.top());
    document->drawContents(painter, clip);
    painter->restore();
}

void ManualPrinter::drawFooter(QPainter* painter, int pageNumber) const
{
    QFont small = m_font;
    small.setPointSizeF(9);
    painter->setFont(small);
    // The footer band is the 24 points below the body, so it never overlaps chapter text.
    const QRectF footer(0, m_page.height() - kFooterPoints * m_pointToPixel, m_page.width(),
                        kFooterPoints * m_pointToPixel);
    painter->drawText(footer, Qt::AlignHCenter | Qt::AlignBottom,
                      m_manual.pageLabel.arg(pageNumber));
}

bool ManualPrinter::write(const QString& pdfPath, QString* error)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 20, 20, 15), QPageLayout::Millimeter));
    writer.setTitle(m_manual.title);
    writer.setCreator(QStringLiteral("TalomaScan"));
    m_page = QRectF(writer.pageLayout().paintRectPixels(kResolution));
    m_page.moveTopLeft(QPointF(0, 0));
    m_bodyHeight = m_page.height() - kFooterPoints * m_pointToPixel;

    std::vector<std::unique_ptr<QTextDocument>> documents;
    QVector<int> firstPages;
    // Page 1 is the title and page 2 the contents. Example: chapters of 4 and 2 pages start on
    // pages 3 and 7.
    int next = 3; // after the title page and the contents
    for (const ManualChapter& chapter : m_manual.chapters) {
        documents.push_back(chapterDocument(chapter, &writer));
        firstPages.append(next);
        next += documents.back()->pageCount();
    }

    QPainter painter(&writer);
    drawTitlePage(&painter);
    // The title page gets no footer; the contents page is numbered 2.
    writer.newPage();
    drawContents(&painter, firstPages);
    drawFooter(&painter, 2);
    for (size_t c = 0; c < documents.size(); ++c) {
        for (int page = 0; page < documents[c]->pageCount(); ++page) {
            writer.newPage();
            drawChapterPage(&painter, documents[c].get(), page);
            drawFooter(&painter, firstPages.at(int(c)) + page);
        }
    }
    // end() finishes the PDF in the buffer; if it fails, the buffer holds no complete document and
    // nothing is saved.
    if (!painter.end()) {
        *error = QStringLiteral("cannot lay out %1").arg(pdfPath);
        return false;
    }
    return save(pdf.data(), pdfPath, error);
}

bool ManualPrinter::save(const QByteArray& pdf, const QString& pdfPath, QString* error) const
{
    QByteArray repaired = pdf;
    const QHash<uint, uint> folding = CjkTextRepair::folding(m_font.family());
    // An empty folding (the font is not found, or shares no radical glyph with an ideograph) skips
    // qpdf and writes the writer's bytes as they are.
    if (!folding.isEmpty() && !CjkTextRepair::repairPdf(pdf, folding, &repaired, error))
        return false;
    QDir().mkpath(QFileInfo(pdfPath).absolutePath());
    // QSaveFile writes to a temporary file and renames it only on commit, so a failed write leaves
    // any earlier PDF at pdfPath unchanged.
    QSaveFile file(pdfPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(repaired) != repaired.size() ||
        !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(pdfPath, file.errorString());
        return false;
    }
    return true;
}
