/*
 * Decides the interface language from the stored value and the command line, then maps it to a
 * code page and translation resources. Every function treats only the exact text "english" as
 * English.
 */
#include "StartupLanguage.h"

namespace StartupLanguage {

QString choose(const QString& stored, const QStringList& arguments)
{
    static const QString prefix = QStringLiteral("-language=");
    QString language = stored;
    // Starting at 1 skips the program name. Each match overwrites the last, so "-language=english
    // -language=x" yields "chinese".
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i).startsWith(prefix))
            language = arguments.at(i).mid(prefix.size());
    }
    return language == QLatin1String("english") ? QStringLiteral("english")
                                                : QStringLiteral("chinese");
}

int codePage(const QString& language)
{
    return language == QLatin1String("english") ? 20127 : 936;
}

QString appTranslation(const QString& language)
{
    return language == QLatin1String("english") ? QStringLiteral(":translation/Scanner_zh_EN.qm")
                                                : QStringLiteral(":translation/Scanner_zh_CN.qm");
}

QString qtTranslation()
{
    return QStringLiteral(":translation/qt_zh_CN.qm");
}

} // namespace StartupLanguage
