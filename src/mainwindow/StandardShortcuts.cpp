#include "StandardShortcuts.h"

namespace StandardShortcuts {

namespace {

QKeySequence keys(int combination)
{
    return QKeySequence(combination);
}

} // namespace

const std::vector<Entry>& table()
{
    // Fixed key combinations rather than QKeySequence::StandardKey: some
    // standard keys are empty or differ on some desktops, and the manual and
    // the menus must name the same keys everywhere.
    static const std::vector<Entry> entries{
        {"act_open", {keys(Qt::CTRL | Qt::Key_O)}},
        {"act_save", {keys(Qt::CTRL | Qt::Key_S)}},
        {"act_saveAs", {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}},
        {"act_closeFile", {keys(Qt::CTRL | Qt::Key_W)}},
        {"act_exit", {keys(Qt::CTRL | Qt::Key_Q)}},
        // Ctrl+= is Ctrl++ without Shift on most keyboards.
        {"act_zoomIn", {keys(Qt::CTRL | Qt::Key_Plus), keys(Qt::CTRL | Qt::Key_Equal)}},
        {"act_zoomOut", {keys(Qt::CTRL | Qt::Key_Minus)}},
        {"act_realSize", {keys(Qt::CTRL | Qt::Key_0)}},
        {"act_fitWindowSize", {keys(Qt::CTRL | Qt::Key_9)}},
        {"act_fullscreen", {keys(Qt::Key_F11)}},
        {"act_nextPage", {keys(Qt::Key_PageDown)}},
        {"act_previousPage", {keys(Qt::Key_PageUp)}},
        {"act_firstPage", {keys(Qt::Key_Home)}},
        {"act_lastPage", {keys(Qt::Key_End)}},
        {"act_next", {keys(Qt::CTRL | Qt::Key_PageDown)}},
        {"act_previous", {keys(Qt::CTRL | Qt::Key_PageUp)}},
        {"act_first", {keys(Qt::CTRL | Qt::Key_Home)}},
        {"act_last", {keys(Qt::CTRL | Qt::Key_End)}},
    };
    return entries;
}

} // namespace StandardShortcuts
