// qpdf's shared-pointer API only (no deprecated PointerHolder).
#define POINTERHOLDER_TRANSITION 4
#include "CjkTextRepair.h"

#include <QFont>
#include <QList>
#include <QRawFont>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>

namespace CjkTextRepair {

namespace {

// value(0) yields 0 when the font returns no glyph, and the callers treat 0 as no glyph.
quint32 glyphFor(const QRawFont& font, uint codePoint)
{
    return font.glyphIndexesForString(QString::fromUcs4(&codePoint, 1)).value(0);
}

// "<XXXX>" with exactly four hex digits, as the writer emits targets.
QByteArray foldToken(const QByteArray& token, const QHash<uint, uint>& folding)
{
    // Only six-byte tokens are folded; a longer target such as one with two code points passes
    // unchanged.
    if (token.size() != 6 || !token.startsWith('<') || !token.endsWith('>'))
        return token;
    bool ok = false;
    const uint value = token.mid(1, 4).toUInt(&ok, 16);
    if (!ok || !folding.contains(value))
        return token;
    // Upper-case hex padded to four digits: a target folded to 0x4E00 prints as "<4E00>".
    return '<' + QByteArray::number(folding.value(value), 16).toUpper().rightJustified(4, '0') +
           '>';
}

} // namespace

QHash<uint, uint> folding(const QString& fontFamily)
{
    QHash<uint, uint> result;
    const QRawFont font = QRawFont::fromFont(QFont(fontFamily));
    // An invalid font gives an empty folding, which the caller takes as nothing to repair.
    if (!font.isValid())
        return result;
    QHash<quint32, uint> ideographByGlyph;
    // The loop ascends and never overwrites, so each glyph keeps the lowest ideograph that draws
    // it.
    for (uint uc = 0x4E00; uc <= 0x9FFF; ++uc) {
        const quint32 glyph = glyphFor(font, uc);
        if (glyph && !ideographByGlyph.contains(glyph))
            ideographByGlyph.insert(glyph, uc);
    }
    // Only radicals whose glyph also draws an ideograph are folded; a radical with a glyph of its
    // own stays out.
    for (uint uc = 0x2E80; uc <= 0x2FDF; ++uc) {
        const quint32 glyph = glyphFor(font, uc);
        if (glyph && ideographByGlyph.contains(glyph))
            result.insert(uc, ideographByGlyph.value(glyph));
    }
    return result;
}

QByteArray repairCMap(const QByteArray& cmap, const QHash<uint, uint>& folding)
{
    QList<QByteArray> lines = cmap.split('\n');
    for (QByteArray& line : lines) {
        // Mapping lines: "<src> <dst>" (bfchar), "<lo> <hi> <dst>" or
        // "<lo> <hi> [<dst> ...]" (bfrange); only the targets change.
        if (!line.startsWith('<'))
            continue;
        QList<QByteArray> tokens = line.split(' ');
        // Two tokens mean bfchar, with its target at index 1; a longer line is bfrange, whose
        // first two tokens are the source bounds. Example: "<0003> <0005> [<2F08> <4E00> <2F00>]"
        // folds from token 2 on.
        const int firstTarget = tokens.size() == 2 ? 1 : 2;
        for (int i = firstTarget; i < tokens.size(); ++i) {
            QByteArray& token = tokens[i];
            // Array brackets are peeled off before folding and put back afterwards, so "[<2F08>"
            // folds as "<2F08>".
            const bool open = token.startsWith('[');
            const bool close = token.endsWith(']');
            QByteArray core = token.mid(open ? 1 : 0);
            core.chop(close ? 1 : 0);
            token = (open ? "[" : "") + foldToken(core, folding) + (close ? "]" : "");
        }
        line = tokens.join(' ');
    }
    return lines.join('\n');
}

bool repairPdf(const QByteArray& pdf, const QHash<uint, uint>& folding, QByteArray* out,
               QString* error)
{
    try {
        QPDF document;
        document.processMemoryFile("manual", pdf.constData(), size_t(pdf.size()));
        // Every object is scanned, so any dictionary with a /ToUnicode stream gets its map
        // repaired.
        for (QPDFObjectHandle object : document.getAllObjects()) {
            if (!object.isDictionary() || !object.hasKey("/ToUnicode"))
                continue;
            QPDFObjectHandle map = object.getKey("/ToUnicode");
            if (!map.isStream())
                continue;
            // Generalized decoding removes filters such as Flate, so repairCMap gets the map as
            // text.
            const std::shared_ptr<Buffer> data = map.getStreamData(qpdf_dl_generalized);
            const QByteArray repaired = repairCMap(
                QByteArray(reinterpret_cast<const char*>(data->getBuffer()), int(data->getSize())),
                folding);
            // The map is stored without a filter; setCompressStreams below compresses it again
            // when the file is written.
            map.replaceStreamData(repaired.toStdString(), QPDFObjectHandle::newNull(),
                                  QPDFObjectHandle::newNull());
        }
        QPDFWriter writer(document);
        writer.setOutputMemory();
        writer.setCompressStreams(true);
        writer.write();
        // getBuffer hands the buffer to the caller; the shared_ptr frees it.
        const std::shared_ptr<Buffer> written(writer.getBuffer());
        *out = QByteArray(reinterpret_cast<const char*>(written->getBuffer()),
                          int(written->getSize()));
        return true;
    } catch (const std::exception& e) {
        *error = QString::fromLocal8Bit(e.what());
        // Any qpdf exception comes back as the error text, and out is left untouched.
        return false;
    }
}

} // namespace CjkTextRepair
