// Where the full-screen view may go from the file and page it shows: the
// indices after each of the four moves and whether each button is enabled.
//
// A plain value class with no Qt or file access, so the rules are tested
// directly. The caller reads the page count of a newly reached file and hands
// it in with setPageCount().
#ifndef TALOMA_FULLSCREENNAV_H
#define TALOMA_FULLSCREENNAV_H

class FullScreenNav
{
public:
    FullScreenNav() = default;
    // An out-of-range file index means "no file" (-1).
    FullScreenNav(int fileCount, int fileIndex, int pageIndex);

    // The page count of the current file, 0 when it cannot be opened. A page
    // index beyond the new count moves to the last page, because the file may
    // have lost pages since the list was made.
    void setPageCount(int count);

    int fileCount() const { return m_fileCount; }
    int fileIndex() const { return m_fileIndex; }
    int pageCount() const { return m_pageCount; }
    int pageIndex() const { return m_pageIndex; }

    bool hasFile() const { return m_fileIndex >= 0 && m_fileIndex < m_fileCount; }
    bool hasPage() const { return hasFile() && m_pageIndex >= 0 && m_pageIndex < m_pageCount; }

    bool canPreviousFile() const;
    bool canNextFile() const;
    bool canPreviousPage() const;
    bool canNextPage() const;

    // Each returns false and changes nothing when the move is not allowed.
    // A file move goes to page 0 and forgets the page count until
    // setPageCount() is called.
    bool goPreviousFile();
    bool goNextFile();
    bool goPreviousPage();
    bool goNextPage();

private:
    void enterFile(int index);

    int m_fileCount = 0;
    int m_fileIndex = -1;
    int m_pageCount = 0;
    int m_pageIndex = -1;
};

#endif
