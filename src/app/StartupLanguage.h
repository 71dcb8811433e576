// The interface language of one run: the stored value, replaced by the last
// "-language=" argument, and anything but exactly "english" becomes "chinese".
#ifndef TALOMA_STARTUPLANGUAGE_H
#define TALOMA_STARTUPLANGUAGE_H

#include <QString>
#include <QStringList>

namespace StartupLanguage {

// arguments: the whole command line, the program name first (it is skipped).
QString choose(const QString& stored, const QStringList& arguments);

// 936 (Simplified Chinese) or 20127 (US-ASCII).
int codePage(const QString& language);

// Resource paths of the application's and Qt's translation files.
QString appTranslation(const QString& language);
QString qtTranslation(); // used only for "chinese"

} // namespace StartupLanguage

#endif
