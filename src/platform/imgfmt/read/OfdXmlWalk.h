// The XML walk every OFD part is read with, and the small attribute
// readers the parts share. QXmlStreamReader expands no external entities
// and limits entity expansion; file size (kMaxXmlBytes) and nesting
// (kMaxXmlDepth) are limited here.
#ifndef TALOMA_OFDXMLWALK_H
#define TALOMA_OFDXMLWALK_H

#include "OfdPackage.h"
#include "ofd/OfdGraphics.h"

#include <QStringList>
#include <QXmlStreamAttributes>

#include <functional>
#include <string>

namespace imgfmt {

// Element callbacks: the stack of local names (innermost last).
struct XmlHandlers
{
    std::function<void(const QStringList& stack, const QXmlStreamAttributes& attributes)> start;
    std::function<void(const QStringList& stack, const QString& text)> end;
};

// 0, 11 (unreadable or too deep) or 2.
int walkXml(const OfdPackage& package, const std::string& path, const XmlHandlers& handlers);
// An attribute by local name, trimmed; empty when absent.
QString attribute(const QXmlStreamAttributes& attributes, const char* name);
// Exactly count finite numbers.
bool parseNumbers(const QString& text, double* out, int count);
// "x y w h" with w and h above 0.
bool parseBox(const QString& text, OfdBox& box);
bool within(const QStringList& stack, const char* name);
// A path named in text, relative to folder.
bool resolveText(const std::string& folder, const QString& text, std::string& out);

} // namespace imgfmt

#endif
