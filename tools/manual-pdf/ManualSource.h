#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The help manual as kept in the repository: one folder per language holding
// "manual.conf" (title, subtitle, the word for the contents and the page
// footer) and one Markdown file per chapter, in file-name order, each opening
// with its "# " title.
struct ManualChapter
{
    QString title;
    QString markdown; // the chapter without its title line
    QString fileName;
};

struct Manual
{
    QString title;
    QString subtitle;
    QString contentsTitle;
    QString pageLabel; // "%1" becomes the page number
    QString fontFamily;
    QString baseDir;
    QVector<ManualChapter> chapters;
};

namespace ManualSource {

// Reads a language folder; on failure returns false and says why in error.
bool read(const QString& dir, Manual* manual, QString* error);

// Splits one chapter file into its title and body; false when the file does
// not open with a "# " heading.
bool splitChapter(const QString& text, ManualChapter* chapter);

} // namespace ManualSource
