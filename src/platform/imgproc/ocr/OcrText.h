// Turning recognised pages into text: the invisible text runs of searchable
// PDF and OFD pages, and the plain text of lines and paragraphs (RTF).
//
// Chinese and Japanese are written without spaces, yet the engine reports
// words split by the gaps it sees; between two such characters no space is
// put and their word boxes become one run, so search and copy find the text
// as written.
#ifndef TALOMA_IMGPROC_OCRTEXT_H
#define TALOMA_IMGPROC_OCRTEXT_H

#include "OcrPage.h"
#include "XMImgFmtDocument.h"

#include <string>

namespace imgproc::ocr {

// Han, kana, CJK punctuation, full-width forms, Hangul.
bool isCjk(char32_t c);

// The code point of the UTF-8 sequence at text[*i], moving *i past it;
// malformed bytes give U+FFFD and move one byte.
char32_t nextCodePoint(const std::string& text, size_t* i);

// First and last code point of UTF-8 text (0 when empty).
char32_t firstCodePoint(const std::string& text);
char32_t lastCodePoint(const std::string& text);

// Whether a space belongs between two pieces of text written one after the other.
bool needsSpaceBetween(const std::string& before, const std::string& after);

std::string lineText(const OcrLine& line);

// The engine sometimes starts a paragraph at a plain line break. A paragraph
// is joined to the one before when nothing on the page marks a break: the
// line before runs to the right margin and ends mid-sentence, the next line
// is not indented and follows at the usual line distance.
void joinBrokenParagraphs(OcrPage* page);
// The lines of a paragraph joined into one text.
std::string paragraphText(const OcrParagraph& paragraph);

// One run per word (CJK neighbours merged), boxed at the height of its line
// and on the line's baseline, so a line's words share one size and baseline
// and text extraction keeps them together.
xm::DocumentPageText pageTextRuns(const OcrPage& page);

} // namespace imgproc::ocr

#endif
