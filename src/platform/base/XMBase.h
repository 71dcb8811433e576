// XMBase: the base layer every other layer stands on.
//
// A small C-style API: every call returns an int result code (XM_OK, 0, on
// success), paths and texts travel in caller buffers with their size, and
// objects are opaque handles released by their destroy or close call.
//
// Image buffers (XMImage)
//   type 1  one bit per pixel, most significant bit first, 1 = black, 0 = white
//           (the PBM and TIFF "min-is-white" convention; every layer follows it)
//   type 2  8-bit grey
//   type 3  24-bit B,G,R       type 4  24-bit R,G,B
//   type 5  32-bit B,G,R,A     type 6  32-bit R,G,B,A
//   Rows are padded to a multiple of 4 bytes (widthStep), top row first
//   (origin 1). A fresh image is zero-filled (white for type 1, black for the
//   others). Resolution defaults to 0 x 0, meaning "unknown".
//
// Thread safety: image handles may be used from any thread, but one handle
// from one thread at a time. Profile calls lock the file across processes.
#ifndef TALOMA_XMBASE_H
#define TALOMA_XMBASE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// ---- Result codes ---------------------------------------------------------
enum XMResult
{
    XM_OK = 0,
    XM_FAILED = 1,
    XM_OUT_OF_MEMORY = 2,
    XM_INVALID_ARG = 3,
    XM_ACCESS_DENIED = 4,
    XM_BUFFER_TOO_SMALL = 5,
    XM_TIMEOUT = 6,
    XM_FILE_NOT_EXIST = 9,
    XM_LOAD_DLL_FAILED = 10,
    XM_FILE_DATA_ERROR = 11,
    // Damaged data of which a part could still be read (image readers, only
    // for callers that ask for such parts).
    XM_FILE_DAMAGED = 12,
    XM_IMGFMT_ERROR = 8193,
    XM_IMGPROC_FAILED = 12289,
    XM_OCR_INIT_FAILED = 12290,
    XM_OCR_FAILED = 12291
};

// ---- Images -----------------------------------------------------------------
typedef struct XMImageStruct* XMImage;

typedef struct XMImageInfo
{
    uint32_t width;
    uint32_t height;
    uint32_t type;      // 1..6, see above
    uint32_t widthStep; // bytes per row
    uint32_t origin;    // 1 = top row first
} XMImageInfo;

enum XMImageType
{
    XM_IMAGE_BW = 1,
    XM_IMAGE_GRAY = 2,
    XM_IMAGE_BGR = 3,
    XM_IMAGE_RGB = 4,
    XM_IMAGE_BGRA = 5,
    XM_IMAGE_RGBA = 6
};

// Largest width or height accepted for one image, and the largest pixel count.
#define XM_IMAGE_MAX_SIDE 65535u
#define XM_IMAGE_MAX_PIXELS (30000ull * 30000ull)

// Bytes per row for a type and width (padded to 4 bytes); 0 for a bad type.
uint32_t XMBase_ImageWidthStep(uint32_t width, uint32_t type);

int XMBase_CreateImage(uint32_t width, uint32_t height, uint32_t type, uint32_t origin,
                       XMImage* image);
// Copies pixels (info->height rows of info->widthStep bytes) into a new image.
int XMBase_CreateImageWithData(const void* pixels, const XMImageInfo* info, XMImage* image);
// flags must be 0. The copy keeps the resolution.
int XMBase_CloneImage(XMImage src, uint32_t flags, uint32_t origin, XMImage* image);
int XMBase_DestroyImage(XMImage image);
int XMBase_GetImageInfo(XMImage image, XMImageInfo* info);
int XMBase_GetImageData(XMImage image, unsigned char** data);
int XMBase_GetImageDpi(XMImage image, uint32_t* xDpi, uint32_t* yDpi);
int XMBase_SetImageDpi(XMImage image, uint32_t xDpi, uint32_t yDpi);
// dst must have src's type and the turned size (width and height exchanged
// for left/right, equal for 180). src and dst must differ.
int XMBase_ImageRotateLeft(XMImage src, XMImage dst);
int XMBase_ImageRotateRight(XMImage src, XMImage dst);
int XMBase_ImageRotate180(XMImage src, XMImage dst);
// Moves src's pixels, information and resolution into dst and destroys src,
// so that a call may change an image's type or size "in place".
int XMBase_ImageAssign(XMImage dst, XMImage src);

// ---- Paths and files ----------------------------------------------------------
// Folders end with "/". Texts are UTF-8 on this platform. A buffer too small
// for the answer gets "" and XM_BUFFER_TOO_SMALL (never a cut path).
// The configuration and log folders carry the product name, so the
// application and its tools share them; the folders are not created here.
int XMBase_GetConfigPath(char* buffer, size_t size);    // $XDG_CONFIG_HOME/TalomaScan/
int XMBase_GetLogFilePath(char* buffer, size_t size);   // $XDG_STATE_HOME/TalomaScan/log/
int XMBase_GetDocumentsPath(char* buffer, size_t size); // XDG documents folder
int XMBase_GetTmpPath(char* buffer, size_t size);       // $TMPDIR or /tmp
// The base name of the running executable: "TalomaScan" for the application
// (a tool or a test program gets its own name).
int XMBase_GetProcessName(char* buffer, size_t size);
// module must be 0 (the running executable): its absolute file path.
int XMBase_GetModuleName(void* module, char* buffer, size_t size);
// Split at the last "/": "a/b.tar.gz" gives "a/", "b.tar.gz" and "gz". A
// name without "/" has the folder ""; ".profile" and "name." have no suffix.
int XMBase_GetFilePath(const char* file, char* buffer, size_t size);   // folder, ends "/"
int XMBase_GetFileName(const char* file, char* buffer, size_t size);   // name with suffix
int XMBase_GetFileSuffix(const char* file, char* buffer, size_t size); // suffix without "."
// Textual clean-up, no file-system access: "\\" becomes "/", repeated "/"
// become one, "." parts go, ".." removes the part before it (dropped at the
// root of an absolute path, kept at the start of a relative one), a trailing
// "/" is kept; a relative path that cleans to nothing is ".".
int XMBase_StandardiseFileName(const char* in, char* out, size_t size);
int XMBase_CreateDir(const char* dir);         // with missing parents; XM_OK if it exists
int XMBase_DeleteDir(const char* dir);         // with everything inside; links are not followed
int XMBase_DeleteFile(const char* file);       // not a folder
int XMBase_GetUuid(char* buffer, size_t size); // 36 characters, lower-case hex (random, v4)

// ---- Profile (INI) files --------------------------------------------------------
// "[section]" lines and "key=value" lines. A missing file, section or key gives the default
// (XM_OK). Names compare exactly; whitespace around names and values is ignored. A value with
// leading or trailing spaces, a leading '"' or control characters is stored in double quotes with
// C escapes; "=", ";", "#" and UTF-8 text need nothing. Integers are decimal; GetProfileInt reads
// the leading decimal digits of the stored text ("12px" is 12, "abc" is 0). A string longer than
// the buffer is cut before the last complete UTF-8 character that fits (a 600-byte ASCII value in
// 512 bytes reads as 511 bytes) and the call returns XM_BUFFER_TOO_SMALL with the cut value.
// Damaged files are read as far as they make sense; writes keep every line they do not change,
// but before rewriting a file with binary bytes or lines that are no section, key or comment they
// keep the original beside it as "<file>.damaged-YYYYMMDD-HHMMSS" (logged) and leave those lines
// out. A file over 128 MB is read that far only and never rewritten (writes: XM_FILE_DATA_ERROR).
// Writes lock "<file>.lock" (flock) across processes and replace the file through a fresh
// temporary beside it (fsync, rename), so it is never seen half-written. SetProfileString with
// value NULL removes the key, with key NULL the section. Renaming onto an existing section fails
// (XM_FAILED); renaming a missing section gives XM_FILE_NOT_EXIST.
int XMBase_GetProfileString(const char* file, const char* section, const char* key,
                            const char* defaultValue, char* buffer, size_t size);
int XMBase_GetProfileInt(const char* file, const char* section, const char* key, int defaultValue,
                         int* value);
int XMBase_SetProfileString(const char* file, const char* section, const char* key,
                            const char* value);
int XMBase_SetProfileInt(const char* file, const char* section, const char* key, int value);
int XMBase_RemoveProfileSection(const char* file, const char* section);
int XMBase_RenameProfileSection(const char* file, const char* oldSection, const char* newSection);

// ---- Threads, locks, events ----------------------------------------------------
typedef struct XMThreadStruct* XMThread;
typedef struct XMLockStruct* XMLock;
typedef struct XMEventStruct* XMEvent;
typedef void (*XMThreadFunc)(void* param);

int XMBase_OpenThread(XMThreadFunc func, void* param, XMThread* thread);
int XMBase_CloseThread(XMThread thread); // waits for the thread to end
int XMBase_CreateLock(XMLock* lock);     // recursive
int XMBase_EnterLock(XMLock lock);
int XMBase_LeaveLock(XMLock lock);
int XMBase_DestroyLock(XMLock lock);
// manualReset 0: an auto-reset event; initialState 0: not set.
int XMBase_CreateEvent(int manualReset, int initialState, XMEvent* event);
int XMBase_SetEvent(XMEvent event);
int XMBase_WaitEvent(XMEvent event); // blocks until set
// Waits at most milliseconds (XM_INFINITE: no limit); XM_TIMEOUT when not set.
#define XM_INFINITE 0xFFFFFFFFu
int XMBase_WaitEventTimeout(XMEvent event, uint32_t milliseconds);
int XMBase_ResetEvent(XMEvent event); // for manual-reset events
int XMBase_DestroyEvent(XMEvent event);

// ---- Message pump ---------------------------------------------------------------
typedef struct XMMsgPumpStruct* XMMsgPump;
typedef struct XMPumpMessage
{
    uint32_t id;
    void* data;
} XMPumpMessage;
typedef void (*XMPumpHandler)(XMMsgPump pump, XMPumpMessage* message, void* param);

int XMBase_CreateMsgPump(XMMsgPump* pump);
// Blocks the calling thread, calling handler once per posted message in order,
// until XMBase_ExitMsgPump; messages posted before the exit are handled first.
int XMBase_RunMsgPump(XMMsgPump pump, XMPumpHandler handler, void* param);
int XMBase_PostPumpMessage(XMMsgPump pump, const XMPumpMessage* message); // copies
int XMBase_ExitMsgPump(XMMsgPump pump);
int XMBase_DestroyMsgPump(XMMsgPump pump);

// ---- Time and the information log ---------------------------------------------------
int XMBase_GetTickCount(uint64_t* ticks); // monotonic, microseconds
int XMBase_GetIntervalSeconds(uint64_t begin, uint64_t end, double* seconds);
// level 2 is "information"; lines go to <log folder>/YYYY-MM-DD.log.
int XMBase_WriteInfo(int level, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
int XMBase_EnableInfo(void);
int XMBase_DisableInfo(void);
// Waits until every line written so far is on disk.
int XMBase_FlushInfo(void);

// ---- Crash handling and dynamic libraries -------------------------------------------
// func runs once, on the crashing thread, with a pointer to the crash record
// (an XMCrashInfo). It runs inside a signal handler: it may call
// XMBase_MakeCrashFile with a path prepared beforehand, and otherwise only
// async-signal-safe functions (no allocation, no Qt, no XMBase_WriteInfo).
typedef struct XMCrashInfo
{
    int signal;    // SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT
    int code;      // si_code
    void* address; // faulting address (si_addr)
    long threadId; // kernel thread id of the crashing thread
    void* context; // the ucontext_t of the signal
} XMCrashInfo;
typedef void (*XMCrashFunc)(void* crashInfo, void* param);
int XMBase_RegisterCrashFunc(XMCrashFunc func, void* param);
// Writes a readable report (signal, faulting address, backtrace) of the crash
// being handled, or of the calling thread when there is none.
int XMBase_MakeCrashFile(const char* path);

typedef struct XMDllStruct* XMDll;
int XMBase_CreateDll(const char* path, XMDll* dll);
int XMBase_GetDllProcAddress(XMDll dll, const char* name, void** proc);
int XMBase_DestroyDll(XMDll dll);

#ifdef __cplusplus
}
#endif

#endif
