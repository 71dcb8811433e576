/*
 * Tracks where a full-screen view stands in a list of files and in the pages of the current file,
 * answering whether each move is possible and making it. A file index of -1 means no file is
 * entered, and from there either file move enters file 0. Entering a file clears its page count,
 * so page moves stay refused until setPageCount supplies one.
 */
#include "FullScreenNav.h"

FullScreenNav::FullScreenNav(int fileCount, int fileIndex, int pageIndex)
    : m_fileCount(fileCount > 0 ? fileCount : 0)
{
    // An out-of-range file index leaves the file and page indices at their member defaults, and a
    // negative page index becomes -1.
    if (fileIndex >= 0 && fileIndex < m_fileCount) {
        m_fileIndex = fileIndex;
        m_pageIndex = pageIndex >= 0 ? pageIndex : -1;
    }
}

void FullScreenNav::setPageCount(int count)
{
    m_pageCount = count > 0 ? count : 0;
    // A count of 0 leaves the page index as it was; otherwise it is capped at the last page, e.g.
    // index 7 with 5 pages becomes 4.
    if (m_pageCount > 0 && m_pageIndex >= m_pageCount)
        m_pageIndex = m_pageCount - 1;
}

bool FullScreenNav::canPreviousFile() const
{
    return m_fileCount > 0 && (m_fileIndex == -1 || m_fileIndex >= 1);
}

bool FullScreenNav::canNextFile() const
{
    return m_fileCount > 0 && (m_fileIndex == -1 || m_fileIndex < m_fileCount - 1);
}

bool FullScreenNav::canPreviousPage() const
{
    return hasFile() && m_pageCount >= 1 && m_pageIndex >= 1;
}

bool FullScreenNav::canNextPage() const
{
    return hasPage() && m_pageIndex < m_pageCount - 1;
}

void FullScreenNav::enterFile(int index)
{
    m_fileIndex = index;
    m_pageCount = 0;
    m_pageIndex = 0;
}

bool FullScreenNav::goPreviousFile()
{
    if (!canPreviousFile())
        return false;
    // With fileCount 3 and index -1, both moves are allowed and both enter file 0.
    enterFile(m_fileIndex == -1 ? 0 : m_fileIndex - 1);
    return true;
}

bool FullScreenNav::goNextFile()
{
    if (!canNextFile())
        return false;
    enterFile(m_fileIndex == -1 ? 0 : m_fileIndex + 1);
    return true;
}

bool FullScreenNav::goPreviousPage()
{
    if (!canPreviousPage())
        return false;
    --m_pageIndex;
    return true;
}

bool FullScreenNav::goNextPage()
{
    if (!canNextPage())
        return false;
    ++m_pageIndex;
    return true;
}
