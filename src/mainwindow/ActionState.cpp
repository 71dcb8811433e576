#include "ActionState.h"

#include <initializer_list>

namespace {

void setAll(ActionStateOutput& out, std::initializer_list<const char*> names, bool on)
{
    for (const char* name : names)
        out.enabled.insert(QString::fromLatin1(name), on);
}

void listRules(const ActionStateInput& in, bool idle, ActionStateOutput& out)
{
    const int n = in.itemCount, i = in.currentIndex;
    setAll(out, {"act_Export", "act_closeAll", "act_sortPages", "act_multiRotate"}, n > 0 && idle);
    setAll(out, {"act_deleteFile", "act_closeFile", ActionState::moveToAction()},
           in.selectedCount > 0 && idle);
    setAll(out, {"act_imageInfo"}, i != -1 && idle);
    setAll(out, {"act_previous"}, n > 0 && idle && (i == -1 || i >= 1));
    setAll(out, {"act_next"}, n > 0 && idle && (i == -1 || i < n - 1));
    setAll(out, {"act_first"}, n > 0 && i != 0 && idle);
    setAll(out, {"act_last"}, n > 0 && i != n - 1 && idle);
    setAll(out, {"act_openPageNum"}, n > 1 && idle);
    setAll(out, {"act_fullscreen"}, n >= 1 && i != -1 && in.currentPage != -1 && idle);
    setAll(out, {"menu_Rotate"}, idle && (n > 0 || in.hasImage));
}

void pageRules(const ActionStateInput& in, bool idle, ActionStateOutput& out)
{
    const int i = in.currentIndex, p = in.pageCount, q = in.currentPage;
    const bool inFile = i != -1 && p >= 1 && idle;
    setAll(out, {"menu_multiPages"}, p > 1 && idle);
    setAll(out, {"act_previousPage"}, inFile && q >= 1);
    setAll(out, {"act_nextPage"}, inFile && q != -1 && q < p - 1);
    setAll(out, {"act_firstPage"}, inFile && q != 0);
    setAll(out, {"act_lastPage"}, inFile && q != p - 1);
    out.pageNumberVisible = i != -1 && p >= 2 && q != -1 && idle;
    out.pageNumberText = QStringLiteral("%1/%2").arg(q + 1).arg(p);
}

void imageRules(const ActionStateInput& in, bool idle, ActionStateOutput& out)
{
    // While a side-bar result is pending the viewer shows a screen-sized
    // preview, so nothing may save or edit the page until it is confirmed
    // or cancelled.
    const bool settled = in.hasImage && !in.sideBarPending;
    setAll(out, {"act_save"}, settled && in.currentIndex != -1 && in.pageCount == 1 && idle);
    setAll(out,
           {"act_zoomIn", "act_zoomOut", "act_fitWindowSize", "act_fitWindowWidth", "act_realSize",
            "menu_Auto_Image_Size"},
           in.hasImage);
    setAll(out,
           {"act_saveAs", "act_imageEdit", "act_90Left", "act_90Right", "act_180", "act_autoCrop"},
           settled);
    setAll(out, {"act_adjust"}, in.hasImage && !in.sideBarPending);
    out.sideBarVisible = in.hasImage;
}

void deviceAndUserRules(const ActionStateInput& in, bool idle, ActionStateOutput& out)
{
    setAll(out, {"act_signIn"}, !in.signedIn);
    // Changing the password needs the administrator signed in; a command
    // that is enabled but does nothing would look broken.
    setAll(out, {"act_signOut", "act_passwordChange", "act_log", "act_clrCache", "act_consume"},
           in.signedIn);
    setAll(out,
           {"act_scannerSettings", "act_acquire", "act_acquireSingle", "act_acquireInto",
            ActionState::scanIntoToolAction(), "act_insertFromScanner"},
           idle && in.deviceOpen);
    // A scan runs on the device, so only the stop command reaches it then;
    // changing the device mid-scan would close it under the running scan.
    setAll(out, {"act_stopScan"}, in.scanning && in.deviceOpen);
    setAll(out, {"act_selectDevice"}, idle);
    setAll(out, {"act_device_log"}, in.signedIn && idle && in.deviceOpen);
    setAll(out, {"act_driver_log"}, in.signedIn && in.deviceOpen);
}

} // namespace

ActionStateOutput ActionState::compute(const ActionStateInput& in)
{
    ActionStateOutput out;
    const bool idle = !in.scanning;
    out.thumbAcceptsDrops = idle;
    out.schemeBoxEnabled = idle;
    setAll(out, {"act_open", "act_insert"}, idle);
    // The Scan menu holds the stop command, so it stays open during a scan;
    // every other entry of it has its own rule.
    setAll(out, {"menu_scan"}, true);
    listRules(in, idle, out);
    pageRules(in, idle, out);
    imageRules(in, idle, out);
    deviceAndUserRules(in, idle, out);
    return out;
}
