// Scanning into one file named on the command line: all pages into one
// multi-page file (TIFF, PDF, OFD, GIF), a searchable PDF or OFD, or one
// page in any other format. The writers replace the file whole when it is
// complete, never in place.
#ifndef TALOMA_SCAN_OUTPUTFILE_H
#define TALOMA_SCAN_OUTPUTFILE_H

#include "WriteSettings.h"
#include "XMBase.h"
#include "XMImgFmt.h"
#include "XMImgProc.h"

#include <QString>

class OutputFile
{
public:
    OutputFile(QString file, bool ocr, const WriteSettings& settings);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // True for the suffixes that gather pages.
    static bool multiPage(const QString& file);
    // True for the suffixes a searchable document can have.
    static bool searchable(const QString& file);

    // Device thread, one page at a time; XM_OK or the failing call's code.
    // A single-page file refuses a second page (XM_FAILED).
    int addPage(XMImage image);
    // Completes the file; XM_FAILED when no page came.
    int finish();
    int pages() const { return m_pages; }

private:
    QString m_file;
    bool m_ocr;
    bool m_multi;
    bool m_gif;
    WriteSettings m_settings;
    XMImgWriter m_writer = nullptr;
    XMGifWriter m_gifWriter = nullptr;
    XMOCRMgr m_ocrMgr = nullptr;
    int m_pages = 0;
};

#endif
