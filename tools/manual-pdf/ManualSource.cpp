/*
 * Loads one language folder of the manual. keyValues parses manual.conf into the header fields,
 * which read completes with defaults. Then every .md file, in name order, goes through
 * splitChapter, which takes its first "# " line as the title and the rest as the body. read fails
 * on the first chapter that cannot be read or has no title, and also when the title or the chapter
 * list ends up empty; manual may be partly filled when it fails.
 */
#include "ManualSource.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace ManualSource {

namespace {

bool readText(const QString& path, QString* text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *text = QString::fromUtf8(file.readAll());
    return true;
}

QHash<QString, QString> keyValues(const QString& text)
{
    QHash<QString, QString> values;
    for (const QString& line : text.split('\n')) {
        // eq > 0 drops lines with no '=' or one at the start. Keys and values are trimmed, so
        // "title = User Guide" gives "User Guide", and a repeated key keeps its last value.
        const int eq = line.indexOf('=');
        if (eq > 0 && !line.startsWith('#'))
            values.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return values;
}

} // namespace

bool splitChapter(const QString& text, ManualChapter* chapter)
{
    QString rest = text;
    // Only blank lines made of '\n' are skipped before the heading.
    while (rest.startsWith('\n'))
        rest.remove(0, 1);
    if (!rest.startsWith(QLatin1String("# ")))
        return false;
    const int end = rest.indexOf('\n');
    // Example: "# Scanning\nText" gives the title "Scanning" and the body "Text"; without a
    // newline, everything after "# " is the title and the body is empty.
    chapter->title = rest.mid(2, end < 0 ? -1 : end - 2).trimmed();
    chapter->markdown = end < 0 ? QString() : rest.mid(end + 1);
    return !chapter->title.isEmpty();
}

bool read(const QString& dir, Manual* manual, QString* error)
{
    QString conf;
    if (!readText(dir + "/manual.conf", &conf)) {
        *error = QStringLiteral("cannot read %1/manual.conf").arg(dir);
        return false;
    }
    const QHash<QString, QString> values = keyValues(conf);
    manual->title = values.value("title");
    manual->subtitle = values.value("subtitle");
    // The defaults are "Contents" and a footer that shows the bare page number.
    manual->contentsTitle = values.value("contents", "Contents");
    manual->pageLabel = values.value("page", "%1");
    manual->fontFamily = values.value("font");
    manual->baseDir = dir;
    manual->chapters.clear();
    const QStringList files =
        QDir(dir).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QString text;
        ManualChapter chapter;
        if (!readText(dir + '/' + name, &text) || !splitChapter(text, &chapter)) {
            *error = QStringLiteral("%1/%2 does not open with a \"# \" title").arg(dir, name);
            return false;
        }
        chapter.fileName = name;
        manual->chapters.append(chapter);
    }
    if (manual->title.isEmpty() || manual->chapters.isEmpty()) {
        *error = QStringLiteral("%1 holds no title or no chapters").arg(dir);
        return false;
    }
    return true;
}

} // namespace ManualSource
