// Pages with known text and the judges of recognised text, shared by the
// recognition tests and benchmarks. Pages are drawn with real fonts at 300
// dpi, a third of A4, so a recognition takes a second or two.
#ifndef TALOMA_TEST_OCRTESTSUPPORT_H
#define TALOMA_TEST_OCRTESTSUPPORT_H

#include "XMHandles.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace OcrTest {

// The texts on the pages: the English one has two paragraphs.
QString englishText();
QString chineseText();

// A third of A4 at 300 dpi (2480 x 1169), black text on white, type
// QImage::Format_RGB888. English in DejaVu Serif, Chinese in Noto Sans CJK SC.
QImage englishPage();
QImage chinesePage();
QImage renderPage(const QString& text, const QString& family, int pixelSize);

// As an XMImage of the given type (1..6) at 300 dpi.
xm::ImagePtr toImage(const QImage& page, uint32_t type);

// Share of the reference's words found in order in the text (longest common
// subsequence of words; punctuation at word ends ignored).
double wordAccuracy(const QString& reference, const QString& text);
// Share of the reference's characters found in order, whitespace ignored.
double charAccuracy(const QString& reference, const QString& text);

// Text of a PDF through pdftotext (page 0: all pages); null when it fails.
QString pdfText(const QString& file, int page = 0);
// The characters of every TextCode of an OFD's pages, runs joined by spaces,
// pages by form feeds; null when the package cannot be read.
QString ofdText(const QString& file);
// Plain text of an RTF document: \uN (with \ucN fallbacks skipped), \'hh,
// \par, \line, \tab, \page and escaped symbols; destinations ({\*...},
// font table) skipped.
QString rtfToText(const QByteArray& rtf);

// Writes config.ini's "ocr/languages" in the test's configuration folder
// ("" removes it).
void setOcrLanguages(const char* languages);

} // namespace OcrTest

#endif
