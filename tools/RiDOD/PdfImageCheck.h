// Whether the pictures of a PDF's pages decode.
//
// Poppler draws a page whose image stream does not decode (a damaged JPEG,
// a cut Flate stream) as a blank or partly blank page and reports nothing.
// Recognising such a rendering and replacing the file with it would throw
// the picture away, although a repair tool could still extract it. So
// before a PDF page is converted, every image it shows is decoded once by
// a second, independent PDF library (qpdf), which does report the failure.
#ifndef TALOMA_RIDOD_PDFIMAGECHECK_H
#define TALOMA_RIDOD_PDFIMAGECHECK_H

#include <cstdint>
#include <memory>
#include <string>

class PdfImageCheck
{
public:
    // True when the file's content is PDF, whatever its name.
    static bool isPdf(const std::string& file);

    PdfImageCheck();
    ~PdfImageCheck();

    // Opens file. XM_OK, or an XMResult code with *why saying what failed.
    int open(const std::string& file, std::string* why);

    // XM_OK when every image of page (from 0), also those inside forms,
    // decodes without error; otherwise XM_FILE_DATA_ERROR and *why names
    // the image and the fault. An image several pages share is decoded once.
    int checkPage(uint32_t page, std::string* why);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

#endif
