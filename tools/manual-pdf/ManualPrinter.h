#pragma once

#include "ManualSource.h"

#include <QFont>
#include <QRectF>
#include <QVector>

#include <memory>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

// Lays the manual out as a book: a title page, a table of contents with page
// numbers, then every chapter starting on a page of its own, each page after
// the title numbered in its footer.
class ManualPrinter
{
public:
    explicit ManualPrinter(const Manual& manual);
    ~ManualPrinter();

    // Writes the PDF atomically (beside, then renamed); false with a reason.
    bool write(const QString& pdfPath, QString* error);

private:
    struct Layout;

    std::unique_ptr<QTextDocument> chapterDocument(const ManualChapter& chapter,
                                                   QPagedPaintDevice* device) const;
    void fitImages(QTextDocument* document) const;
    void drawTitlePage(QPainter* painter) const;
    void drawContents(QPainter* painter, const QVector<int>& firstPages) const;
    void drawChapterPage(QPainter* painter, QTextDocument* document, int index) const;
    void drawFooter(QPainter* painter, int pageNumber) const;
    bool save(const QByteArray& pdf, const QString& pdfPath, QString* error) const;

    const Manual& m_manual;
    QFont m_font;
    QRectF m_page; // the printable area in device pixels
    qreal m_bodyHeight = 0;
    qreal m_pointToPixel = 1;
};
