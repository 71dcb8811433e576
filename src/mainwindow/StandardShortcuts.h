// The keyboard shortcuts of the main window's commands, the ones desktop
// programs share (open, save, close, quit, zoom, full screen) and page and
// file moves by the paging keys. Esc stays with stopping a scan. A table the
// window applies and tests read.
#ifndef TALOMA_STANDARDSHORTCUTS_H
#define TALOMA_STANDARDSHORTCUTS_H

#include <QKeySequence>
#include <QList>

#include <vector>

namespace StandardShortcuts {

struct Entry
{
    const char* action;       // object name of the QAction
    QList<QKeySequence> keys; // the first is the one menus show
};

const std::vector<Entry>& table();

} // namespace StandardShortcuts

#endif
