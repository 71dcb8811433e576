// The writing side of an export, run on the export dialog's worker thread:
// every page of the source files, in order, one file per page, all in one
// multi-page file (TIFF, PDF, OFD), as an animated GIF, or through text
// recognition (searchable PDF, OFD, RTF).
//
// Targets appear complete or not at all: single files and searchable
// documents are written atomically by their writers; a multi-page file or
// GIF is written under a hidden name beside its target and renamed into
// place once closed, and removed when the export fails. A stopped export
// still completes what it has: the pages written so far form a whole file.
//
// One file per page is numbered base001, base002, ... whenever it writes
// more than one file (several source files, or one file of several pages).
#ifndef TALOMA_EXPORT_EXPORTWORKER_H
#define TALOMA_EXPORT_EXPORTWORKER_H

#include "OcrPipeline.h"
#include "WriteSettings.h"
#include "XMHandles.h"

#include <QString>
#include <QStringList>

#include <functional>

struct ExportRequest
{
    QString dir;    // with a trailing "/"
    QString name;   // base name, no suffix
    QString suffix; // ".tif"
    bool multiPage = false;
    bool ocr = false;
    WriteSettings settings;
    QStringList files; // in export order
};

class ExportWorker
{
public:
    struct Hooks
    {
        std::function<bool()> stopRequested;
        // The index of the source file about to be read.
        std::function<void(int)> fileStarted;
    };

    explicit ExportWorker(ExportRequest request);

    // The result code of the export (0 success). A stop is not a failure.
    int run(const Hooks& hooks);

    // After run(): whether the stop cut the export short, how many source
    // files were read whole, and how many target files were written.
    bool stopped() const { return m_stopped; }
    int filesDone() const { return m_filesDone; }
    int filesWritten() const { return m_filesWritten; }

private:
    int runPerPage();
    int runMultiPage();
    int runGif();
    int runOcrPerPage();
    int runOcrMultiPage();

    using PageFn = std::function<int(xm::ImagePtr)>;
    using CountFn = std::function<void(uint32_t)>;
    // Every page of every file in order, with the stop looked at before
    // each file and each page; opened gets each file's page count.
    int eachPage(const PageFn& page, const CountFn& opened = nullptr);
    bool checkStop();
    bool numberedFor(uint32_t pagesOfFile) const;
    int targetForPage(bool numbered, QString* path);
    int recognise(const std::function<int(OcrPipeline::Result&)>& written,
                  const CountFn& opened = nullptr);
    int commitHidden(int rc, int closeRc, int pages, const QString& hidden);

    ExportRequest m_request;
    Hooks m_hooks;
    bool m_stopped = false;
    int m_filesDone = 0;
    int m_filesWritten = 0;
    int m_counter = 0;
};

#endif
