/*
 * Keeps a bounded, timestamped record of the virtual scanner's activity and writes it out as a
 * file. add stamps a line and appends it under the mutex; writeTo copies every line under the same
 * mutex and then writes outside it.
 */
#include "VirtualActivityLog.h"

#include "XMTwain.h"

#include <QDateTime>
#include <QSaveFile>

namespace xmscan {

void VirtualActivityLog::add(const std::string& line)
{
    // The stamp is made before taking the lock to keep it short, so lines added from two threads
    // can be stored out of stamp order.
    const std::string stamped = QDateTime::currentDateTime()
                                    .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                                    .toStdString() +
                                "  " + line;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.push_back(stamped);
    // One pop per add keeps the store at kMaxLines at most.
    if (m_lines.size() > kMaxLines)
        m_lines.pop_front();
}

int VirtualActivityLog::writeTo(const std::string& path) const
{
    if (path.empty())
        return XM_INVALID_ARG;
    std::string text = "TalomaScan virtual scanner, driver 1.0\n";
    {
        // Copied under the lock so that writing the file never holds up add.
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::string& line : m_lines)
            text += line + '\n';
    }
    QSaveFile file(QString::fromLocal8Bit(path.c_str()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return XMTWAIN_IO_ERROR;
    // A short write or a failed commit leaves any existing file as it was, since QSaveFile
    // discards uncommitted content.
    if (file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit())
        return XMTWAIN_IO_ERROR;
    return XM_OK;
}

} // namespace xmscan
