// Command-line programs that read OFD pages draw their text with the font
// database, which only a GUI application has. They never show a window,
// so the offscreen platform serves them with or without a display; a
// platform the user names in QT_QPA_PLATFORM still wins.
#ifndef TALOMA_HEADLESSGUI_H
#define TALOMA_HEADLESSGUI_H

#include <QByteArray>
#include <QtGlobal>

// Call before the QGuiApplication is made.
inline void preferOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
}

#endif
