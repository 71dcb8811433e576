// The keyboard shortcuts of the commands, shown in their menus.
#include "MainWindow.h"

#include "StandardShortcuts.h"

#include <QAction>

void MainWindow::applyStandardShortcuts()
{
    for (const StandardShortcuts::Entry& entry : StandardShortcuts::table()) {
        auto* action = findChild<QAction*>(QLatin1String(entry.action));
        if (!action)
            continue;
        action->setShortcuts(entry.keys);
        action->setShortcutContext(Qt::WindowShortcut);
    }
}
