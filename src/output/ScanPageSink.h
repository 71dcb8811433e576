// Where scanned pages go: every page the device delivers is written to disk
// at once, either as a cache file for the image list or as a batch file
// named, filtered and filed by a scheme (AquireIntoParam).
//
// Threads: addPage() runs on the device's thread; the begin calls and
// finish() run on the user-interface thread, before the scan starts and
// after it has ended, so the two never run at the same time and the sink
// needs no lock. The file-ready callback runs on the thread of the call that
// completed the file.
//
// Files never show up half-written under their final name: each is written
// to a hidden name beside it and then moved to a name nobody has taken
// (never over an existing file). A page that cannot be written is reported
// (PageOutcome) and counted, never dropped in silence; a full disk asks the
// caller to stop the scan.
#ifndef TALOMA_SCANPAGESINK_H
#define TALOMA_SCANPAGESINK_H

#include "AquireIntoParam.h"
#include "XMBase.h"
#include "XMImgFmt.h"

#include <QDate>
#include <QSet>
#include <QString>

#include <functional>

struct PageOutcome
{
    enum Kind
    {
        Written,  // the page is in a file of its own (file)
        Appended, // the page went into the open multi-page file (file: its final name)
        Filtered, // dropped by the odd/even rule, as asked
        Lost,     // the page could not be written (code, file: the name it was meant for)
        Nothing   // finish() with no open multi-page file
    };
    Kind kind = Nothing;
    int code = XM_OK; // result code of the failed call for Lost
    QString file;
    int lostPages = 0;     // pages this call lost (a failed multi-page close loses them all)
    bool stopScan = false; // the disk is full: cancel the device, further pages would be lost too
};

// The translated names of the colour sub-folders; the sink has no tr() of
// its own, the caller passes tr("binary"), tr("gray") and tr("rgb").
struct ColourFolderNames
{
    QString binary = QStringLiteral("binary");
    QString gray = QStringLiteral("gray");
    QString rgb = QStringLiteral("rgb");
};

class ScanPageSink
{
public:
    enum Mode
    {
        NoScan = 0,
        IntoList = 1,
        Batch = 2
    };
    using FileReady = std::function<void(const QString& file)>;

    ScanPageSink() = default;
    ~ScanPageSink(); // an open multi-page file is closed (finish())
    ScanPageSink(const ScanPageSink&) = delete;
    ScanPageSink& operator=(const ScanPageSink&) = delete;

    // Called once per finished file (a cache page, a batch page, a closed
    // multi-page file), in the order the files were completed.
    void setFileReady(FileReady fileReady) { m_fileReady = std::move(fileReady); }

    // Scan into the list: pages become "<uuid>.jpg" (".bmp" for one-bit)
    // in cacheFolder, written with quality 100 and LZW.
    void beginListScan(const QString& cacheFolder);
    // Batch set-up: keeps its own copy of param (the running number advances
    // in it), resets the counters, and adds the date folder when the scheme
    // asks for one. today is the date of that folder.
    void beginBatch(const AquireIntoParam& param, const ColourFolderNames& colourFolders,
                    const QDate& today = QDate::currentDate());

    // Writes one page; the image stays the caller's.
    PageOutcome addPage(XMImage image);
    // End of a scan: closes the open multi-page file (reported as ready).
    // Counters, the running number and the mode stay, so a continued scan
    // goes on where this one stopped.
    PageOutcome finish();

    Mode mode() const { return m_mode; }
    // The batch record in use: its startIndex is the next running number,
    // its aquireIntoPath includes the date folder.
    const AquireIntoParam& batchParam() const { return m_param; }
    // The last file written or the multi-page file being written.
    QString outputFileName() const { return m_outputFile; }
    int pageCounter() const { return m_pageCounter; }
    int batchNumber() const { return m_batchNumber; }
    int pagesInFile() const { return m_pagesInFile; }
    // Pages lost since the last begin call or takeLostPages().
    int lostPages() const { return m_lostPages; }
    int takeLostPages();

    // "<path>yyyy-MM-dd/", standardised.
    static QString withDateFolder(const QString& path, const QDate& date);
    // The first name folder + prefix + number (at least digits wide, "0"
    // padded) + "." + suffix that no file has, starting at *number, which is
    // left at the number of the name returned.
    static QString firstFreeName(const QString& folder, const QString& prefix, int* number,
                                 int digits, const QString& suffix);
    // The base layer's textual clean-up of a path.
    static QString standardise(const QString& path);

private:
    PageOutcome addListPage(XMImage image);
    PageOutcome addBatchPage(XMImage image);
    PageOutcome addToMultiPageFile(XMImage image, const ImageSaveInfo& info);
    PageOutcome writeSingleBatchFile(XMImage image, const ImageSaveInfo& info);
    QString singleFileFolder(XMImage image, uint32_t type);
    PageOutcome closeMultiPageFile();
    bool writerOpen() const { return m_writer || m_gifWriter; }
    int openWriter(const QString& temp, const XMImageInfo& firstPage);
    int appendToWriter(XMImage image, const ImageSaveInfo& info);
    int closeWriter();
    PageOutcome lost(int code, const QString& file, const QString& folder, uint64_t pageBytes,
                     int pages = 1);
    void fileReady(const QString& file);
    int prepareFolder(const QString& folder);

    Mode m_mode = NoScan;
    FileReady m_fileReady;
    QString m_cacheFolder;
    AquireIntoParam m_param;
    ColourFolderNames m_colourFolders;
    int m_pageCounter = 0;
    bool m_lastPageBlank = true;
    int m_batchNumber = 0;
    int m_pagesInFile = 0;
    QString m_outputFile;
    // One of the two is open while a multi-page file is being written: GIF
    // has a writer of its own, sized by the file's first page.
    XMImgWriter m_writer = nullptr;
    XMGifWriter m_gifWriter = nullptr;
    QString m_writerTemp; // the hidden name the open writer writes
    int m_writerNumber = 0;
    int m_lostPages = 0;
    QSet<QString> m_sweptFolders;
};

#endif
