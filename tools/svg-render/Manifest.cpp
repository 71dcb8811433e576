/*
 * Reads the manifest line by line: it cuts each line at '#', trims it, splits it on whitespace
 * into four fields and checks them. The first bad line stops reading with a "path:line" message;
 * entries appended before it stay in the caller's vector.
 */
#include "Manifest.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

bool parseSizes(const QString& text, QVector<QSize>* sizes)
{
    // One size: a number alone, or two numbers joined by 'x', e.g. "48" or "200x16".
    static const QRegularExpression one(QStringLiteral("^(\\d+)(?:x(\\d+))?$"));
    sizes->clear();
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = one.match(part);
        if (!m.hasMatch())
            return false;
        const int w = m.captured(1).toInt();
        const int h = m.captured(2).isEmpty() ? w : m.captured(2).toInt();
        // Each side must be 1 to 4096; "0x16" or "5000" fails the whole list.
        if (w < 1 || h < 1 || w > 4096 || h > 4096)
            return false;
        sizes->append(QSize(w, h));
    }
    return !sizes->isEmpty();
}

static bool knownKind(const QString& kind)
{
    return kind == QLatin1String("svg") || kind == QLatin1String("ico") ||
           kind == QLatin1String("spinner") || kind == QLatin1String("example");
}

bool readManifest(const QString& path, QVector<ManifestEntry>* entries, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    QTextStream in(&file);
    QSet<QString> seen;
    int lineNumber = 0;
    while (!in.atEnd()) {
        // The counter advances for every line read, including blank and comment lines, so reported
        // numbers match the file's lines.
        const QString line = in.readLine().section(QLatin1Char('#'), 0, 0).trimmed();
        ++lineNumber;
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        ManifestEntry entry;
        entry.line = lineNumber;
        // The kind and sizes are checked and the path must not have been seen before; the source
        // field is taken as written.
        const bool wellFormed = fields.size() == 4 && knownKind(fields[1]) &&
                                parseSizes(fields[3], &entry.sizes) && !seen.contains(fields[0]);
        if (!wellFormed) {
            *error =
                QStringLiteral("%1:%2: malformed or duplicate entry").arg(path).arg(lineNumber);
            return false;
        }
        entry.resource = fields[0];
        entry.kind = fields[1];
        entry.source = fields[2];
        seen.insert(entry.resource);
        entries->append(entry);
    }
    return true;
}
