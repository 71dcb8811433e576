// Message boxes wide enough for their title. A box sizes itself by its text
// and buttons only, so a short question under a long title (as most titles
// are in Chinese next to their English text, and as window managers cut
// them) shows the title cut off. Installed once on the application, this
// filter gives every message box, however it is made, a minimum width that
// holds its title beside the window manager's buttons. User-interface
// thread only.
#ifndef TALOMA_MESSAGEBOXWIDTH_H
#define TALOMA_MESSAGEBOXWIDTH_H

#include <QObject>

class QFontMetrics;
class QString;

class MessageBoxWidth : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Installs one filter on the application (again: nothing happens).
    static void install();

    // The width a box needs for title with the given title-bar font:
    // the title, a margin for the window icon and the title-bar buttons.
    static int minimumFor(const QString& title, const QFontMetrics& titleFont);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

#endif
