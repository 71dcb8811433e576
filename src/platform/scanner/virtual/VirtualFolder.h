// The pages of a folder, fed by the virtual scanner when its content is
// "folder": every page of every image file, files in natural name order
// ("page2" before "page10"), other files passed over.
#ifndef TALOMA_SCANNER_VIRTUALFOLDER_H
#define TALOMA_SCANNER_VIRTUALFOLDER_H

#include <QImage>
#include <QString>

#include <vector>

namespace xmscan {

class VirtualFolder
{
public:
    struct PageRef
    {
        QString file;
        int page = 0;
    };

    // XM_OK, or XMTWAIN_IO_ERROR when the folder cannot be read.
    int list(const QString& folder);
    const std::vector<PageRef>& pages() const { return m_pages; }

    // An RGB32 page and its resolution (0 when the file does not say).
    // XMTWAIN_IO_ERROR for a file that no longer reads.
    static int load(const PageRef& ref, QImage* image, int* dpi);
    // "page2" before "page10", "a" before "B"; ties by plain comparison.
    static bool naturalLess(const QString& a, const QString& b);

private:
    std::vector<PageRef> m_pages;
};

} // namespace xmscan

#endif
