// The action-state rule of the main window: which actions are usable, given
// what is shown, how many items the image list holds, whether a scan runs,
// whether the administrator is signed in and whether a scanner is open.
//
// A pure function over a plain record, so every rule can be checked without a
// window; MainWindow::refreshActionStates() gathers the record and applies
// the result.
#ifndef TALOMA_ACTIONSTATE_H
#define TALOMA_ACTIONSTATE_H

#include <QMap>
#include <QString>

struct ActionStateInput
{
    bool hasImage = false; // the viewer holds a page
    int itemCount = 0;     // n
    int selectedCount = 0; // size of the thumbnail selection
    int currentIndex = -1; // i, -1 when no item is current
    int pageCount = 0;     // p, pages of the current file
    int currentPage = -1;  // q, 0-based, -1 when none
    bool scanning = false;
    bool signedIn = false; // administrator
    bool deviceOpen = false;
    bool sideBarPending = false; // a side-bar result is neither confirmed nor cancelled
};

struct ActionStateOutput
{
    // Enabled state by object name: form actions ("act_open"), menus
    // ("menu_scan", their menu action is meant) and the actions the window
    // makes itself (moveToAction, scanIntoToolAction below).
    QMap<QString, bool> enabled;
    bool thumbAcceptsDrops = false;
    bool schemeBoxEnabled = false;
    bool pageNumberVisible = false; // the page-number field of the tool bar
    QString pageNumberText;         // "q+1/p", "0/0" when nothing is shown
    bool sideBarVisible = false;    // the side bar and its push button
};

namespace ActionState {

// Object names of the actions the window creates outside its form.
inline const char* moveToAction()
{
    return "act_moveTo";
}
inline const char* scanIntoToolAction()
{
    return "act_acquireIntoTool";
}

ActionStateOutput compute(const ActionStateInput& in);

} // namespace ActionState

#endif
