/*
 * Picks a font family that can show Simplified Chinese text. family() returns the requested name
 * when it is installed and lists that writing system; otherwise it returns the first installed
 * name from a fixed preference list, then any installed family listing Chinese, and finally the
 * requested name unchanged. font() builds a QFont from that family at the given point size.
 */
#include "AnnotationFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

bool hasChinese(const QFontDatabase& fonts, const QString& family)
{
    return fonts.writingSystems(family).contains(QFontDatabase::SimplifiedChinese);
}

// Serif faces first: the default family is a Song (serif) face.
const QStringList& preferredCjkFamilies()
{
    static const QStringList families{
        QStringLiteral("Noto Serif CJK SC"),  QStringLiteral("Source Han Serif SC"),
        QStringLiteral("AR PL UMing CN"),     QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Zen Hei"),
        QStringLiteral("WenQuanYi Micro Hei")};
    return families;
}

} // namespace

QString AnnotationFont::family(const QString& requested)
{
    const QFontDatabase fonts;
    const QStringList installed = fonts.families();
    // The match ignores case, but the requested spelling is what comes back.
    if (installed.contains(requested, Qt::CaseInsensitive) && hasChinese(fonts, requested))
        return requested;
    // Preferred families count when they are installed alone; their writing systems are not
    // checked.
    for (const QString& candidate : preferredCjkFamilies()) {
        if (installed.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    }
    for (const QString& candidate : installed) {
        if (hasChinese(fonts, candidate))
            return candidate;
    }
    // No installed family reports Chinese, so the choice is left to Qt's own font matching.
    return requested;
}

QFont AnnotationFont::font(const QString& requestedFamily, int pointSize)
{
    QFont font(family(requestedFamily));
    font.setPointSize(pointSize);
    return font;
}
