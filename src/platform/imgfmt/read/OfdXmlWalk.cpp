// The shared XML walk of OFD parts (see OfdXml.h).
#include "OfdXmlWalk.h"

#include "ImgFmtCommon.h"
#include "XMBase.h"

#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>

#include <cmath>

namespace imgfmt {

// The start handler sees the stack with the new element already on top; the end handler sees it
// still on top, and it is popped after.
int walkXml(const OfdPackage& package, const std::string& path, const XmlHandlers& handlers)
{
    std::string bytes;
    const int rc = package.read(path, kMaxXmlBytes, bytes);
    if (rc != XM_OK)
        return rc;
    QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), int(bytes.size())));
    QStringList stack;
    QString text;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            stack.append(xml.name().toString());
            // The depth check comes before the handler, so no handler ever sees a stack deeper
            // than kMaxXmlDepth.
            if (stack.size() > kMaxXmlDepth)
                return XM_FILE_DATA_ERROR;
            // Text also clears at each end (386), so an element's text is only what follows its
            // last child element.
            text.clear();
            if (handlers.start)
                handlers.start(stack, xml.attributes());
            break;
        case QXmlStreamReader::Characters:
            // Appends only while under 65536 characters, so the last chunk can carry it a little
            // past.
            if (text.size() < 65536)
                text += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            // Blanks at the ends of a TextCode are characters with advances.
            if (handlers.end)
                handlers.end(stack,
                             stack.last() == QLatin1String("TextCode") ? text : text.trimmed());
            text.clear();
            stack.removeLast();
            break;
        default:
            break;
        }
    }
    // Handlers have already run on whatever was read before a parse error; the 11 tells the caller
    // to drop it.
    return xml.hasError() ? XM_FILE_DATA_ERROR : XM_OK;
}

QString attribute(const QXmlStreamAttributes& attributes, const char* name)
{
    // Matches on local name, whatever the prefix, and returns the first match.
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == QLatin1String(name))
            return a.value().toString().trimmed();
    return QString();
}

bool parseNumbers(const QString& text, double* out, int count)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    // Blanks and commas both separate, and runs count as one: "0 0 210 297" gives 4 numbers, while
    // "1,2" gives 2 and fails a count of 3.
    const QStringList parts = text.split(separators, Qt::SkipEmptyParts);
    if (parts.size() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        out[i] = parts[i].toDouble(&ok);
        if (!ok || !std::isfinite(out[i]) || std::fabs(out[i]) > 1e7)
            return false;
    }
    return true;
}

bool parseBox(const QString& text, OfdBox& box)
{
    double v[4];
    // The origin may be negative; only the width and height must be above 0.
    if (!parseNumbers(text, v, 4) || v[2] <= 0 || v[3] <= 0)
        return false;
    box = {v[0], v[1], v[2], v[3]};
    return true;
}

bool within(const QStringList& stack, const char* name)
{
    // True for the innermost element or any of its ancestors.
    return stack.contains(QLatin1String(name));
}

bool resolveText(const std::string& folder, const QString& text, std::string& out)
{
    return resolveOfdPath(folder, text.toStdString(), out);
}

} // namespace imgfmt
