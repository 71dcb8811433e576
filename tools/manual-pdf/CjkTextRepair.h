#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// Qt's PDF writer names each glyph by the first code point the font maps to
// it. The CJK fonts draw a radical (U+2E80..U+2FDF) and its unified
// ideograph with one glyph, so the PDF would name the radical and a reader
// searching or copying the manual would get the wrong characters. This
// rewrites the writer's character maps onto the ideographs.
namespace CjkTextRepair {

// Radical code point -> the ideograph the font draws with the same glyph.
QHash<uint, uint> folding(const QString& fontFamily);

// One /ToUnicode character map with every folded target replaced (source
// codes stay as they are).
QByteArray repairCMap(const QByteArray& cmap, const QHash<uint, uint>& folding);

// Every character map of a PDF; false with a reason when the PDF does not
// parse.
bool repairPdf(const QByteArray& pdf, const QHash<uint, uint>& folding, QByteArray* out,
               QString* error);

} // namespace CjkTextRepair
