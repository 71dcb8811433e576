// XMTwain: the scanner layer.
//
// A small C-style API in the manner of the base layer: every call returns an
// int result code (XM_OK, 0, on success; the scanner's own codes below), and
// objects are opaque handles released by their destroy or close call.
//
// A device manager (XMTwainDSM) finds devices and opens them; an open device
// (XMTwainDS) scans. Behind the calls sit two kinds of device: scanners
// reached through SANE (local and, with the airscan back-end, driverless
// network scanners) and the built-in virtual scanner, which is always there.
//
// Scanning contract
//   XMTwain_EnableDS / XMTwain_EnableDSWithSingleScan return at once; the scan
//   runs on a thread of the layer. On that thread the event callback is called
//   with XMTWAIN_EVENT_SCAN_STARTED, then the image callback once per page,
//   then the event callback with XMTWAIN_EVENT_SCAN_FINISHED. The finished
//   event always comes, also after an error, a cancel or a lost device. The
//   XMImage given to the image callback belongs to the layer and is valid only
//   while the callback runs; the callback copies or saves it and never
//   destroys it. Once the finished event has come, XMTwain_GetDSScanResult
//   tells how the scan ended (XM_OK, XMTWAIN_CANCELLED, XMTWAIN_PAPER_JAM...).
//   XMTwain_CancelDS may be called from any thread while a scan runs.
//
// Windows: the window identifiers passed in are the parents of the layer's
// own dialogs (the device chooser and the device settings dialog), which run
// modally on the calling (user-interface) thread.
#ifndef TALOMA_XMTWAIN_H
#define TALOMA_XMTWAIN_H

#include "XMBase.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// ---- Result codes (besides the base layer's) -------------------------------
enum XMTwainResult
{
    XMTWAIN_CANCELLED = 16385,     // the operator cancelled (a dialog or a scan)
    XMTWAIN_NO_DEVICE = 16386,     // no such device, or none could be opened
    XMTWAIN_NOT_SUPPORTED = 16387, // the device has no notion of this call
    XMTWAIN_BUSY = 16388,          // the device is in use (or a scan already runs)
    XMTWAIN_PAPER_JAM = 16389,
    XMTWAIN_COVER_OPEN = 16390,
    XMTWAIN_NO_DOCS = 16391,     // the document feeder is empty
    XMTWAIN_DEVICE_LOST = 16392, // unplugged or unreachable mid-scan
    XMTWAIN_IO_ERROR = 16393,
    XMTWAIN_ACCESS_DENIED = 16394, // the device refused access (permissions, sign-in)
    XMTWAIN_INVALID_OPTION = 16395 // unknown option name or a value it does not take
};

// ---- Events given to the event callback --------------------------------------
enum XMTwainEvent
{
    XMTWAIN_EVENT_SCAN_STARTED = 1,
    XMTWAIN_EVENT_SCAN_FINISHED = 2
};

typedef struct XMTwainDSMStruct* XMTwainDSM;
typedef struct XMTwainDSStruct* XMTwainDS;

typedef void (*XMTwainEventCallback)(XMTwainDS ds, int32_t event, void* param);
typedef void (*XMTwainImageCallback)(XMTwainDS ds, XMImage image, void* param);

// One entry of the device list.
typedef struct XMTwainDeviceEntry
{
    char name[256]; // what XMTwain_OpenDSByName takes (UTF-8)
    char vendor[64];
    char model[128];
    char type[64];       // "flatbed scanner", "virtual device"...
    char connection[32]; // "USB", "network", "virtual"...
    int32_t isVirtual;   // 1 for the built-in virtual scanner
} XMTwainDeviceEntry;

// The device's custom information record, 1072 bytes; the caller clears it
// before the call. Each field is a NUL-terminated 8-bit string.
typedef struct XMTwainDeviceCustomInfo
{
    char reserved0[40];
    char driverVersion[32]; // offset 40, ASCII
    char vendor[128];       // offset 72
    char copyright[64];     // offset 200
    char website[128];      // offset 264, ASCII
    char telephone[32];     // offset 392, ASCII
    char address[256];      // offset 424
    char mapAddress[256];   // offset 680, ASCII
    char reserved1[136];
} XMTwainDeviceCustomInfo;

// ---- Device manager -------------------------------------------------------------
int XMTwain_CreateDSM(uintptr_t window, XMTwainDSM* dsm);
int XMTwain_DestroyDSM(XMTwainDSM dsm);

// The last device used (remembered in the settings), else the first real
// scanner, else the virtual scanner. May take seconds with network back-ends:
// call it off the user-interface thread. Thread-safe.
int XMTwain_OpenDefaultDS(XMTwainDSM dsm, XMTwainDS* ds);
// Shows the device chooser (modal, on the calling thread); *ds stays null and
// the result is XMTWAIN_CANCELLED when the operator cancels.
int XMTwain_OpenSelectedDSEx(XMTwainDSM dsm, XMTwainDS* ds);
// Lists the devices: *count holds the room in entries on entry and the number
// of devices on return (XM_BUFFER_TOO_SMALL when there are more). Slow like
// XMTwain_OpenDefaultDS. entries may be null to ask for the count.
int XMTwain_GetDSList(XMTwainDSM dsm, XMTwainDeviceEntry* entries, int32_t* count);
int XMTwain_OpenDSByName(XMTwainDSM dsm, const char* name, XMTwainDS* ds);

// ---- Open device -------------------------------------------------------------------
// Cancels and waits for a running scan first, so never from inside the
// device's own callbacks.
int XMTwain_CloseDS(XMTwainDS ds);
int XMTwain_GetDSDeviceName(XMTwainDS ds, char* buffer, size_t size);
int XMTwain_GetDSDeviceCustomInfo(XMTwainDS ds, XMTwainDeviceCustomInfo* info);
int XMTwain_LoginDS(XMTwainDS ds, const char* user, const char* password);
int XMTwain_LogoutDS(XMTwainDS ds);
int XMTwain_ClearDSRollerCount(XMTwainDS ds);
int XMTwain_GetDSRollerCount(XMTwainDS ds, int64_t* pages);
int XMTwain_GetDSDeviceLog(XMTwainDS ds, const char* path); // writes a text file
int XMTwain_GetDSDriverLog(XMTwainDS ds, const char* path);

// Options by their SANE-style names ("source", "mode", "resolution", "tl-x",
// "tl-y", "br-x", "br-y", ...), values as text ("Flatbed", "Color", "300",
// "210.0"). A value set here is remembered for the device like one set in the
// settings dialog.
int XMTwain_SetDSOption(XMTwainDS ds, const char* name, const char* value);
int XMTwain_GetDSOption(XMTwainDS ds, const char* name, char* buffer, size_t size);

// The device's settings dialog, without scanning; returns when it closes
// (XMTWAIN_CANCELLED when cancelled). No scan events are sent.
int XMTwain_EnableDSUIOnly(XMTwainDS ds, uintptr_t window, XMTwainEventCallback onEvent,
                           void* eventParam);
// Scans every page the chosen source gives (the feeder until it is empty, the
// flatbed one page). showUI 1 shows the settings dialog first.
int XMTwain_EnableDS(XMTwainDS ds, int32_t showUI, uintptr_t window, XMTwainEventCallback onEvent,
                     void* eventParam, XMTwainImageCallback onImage, void* imageParam);
// Scans one page.
int XMTwain_EnableDSWithSingleScan(XMTwainDS ds, uintptr_t window, XMTwainEventCallback onEvent,
                                   void* eventParam, XMTwainImageCallback onImage,
                                   void* imageParam);
// Ends the scan state after the finished event (what the device user does on
// event 2). Harmless when no scan ran.
int XMTwain_DisableDS(XMTwainDS ds);
// Asks a running scan to stop: the device is cancelled, pages already given
// stay given, and the finished event follows. Any thread; harmless when idle.
int XMTwain_CancelDS(XMTwainDS ds);
// How the last scan ended: XM_OK, XMTWAIN_CANCELLED or the device's problem.
int XMTwain_GetDSScanResult(XMTwainDS ds, int32_t* result, int32_t* pagesDelivered);

#ifdef __cplusplus
}
#endif

#endif
