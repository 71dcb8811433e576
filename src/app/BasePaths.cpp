#include "BasePaths.h"

#include "XMBase.h"

#include <vector>

namespace {

// Calls a base-layer getter with a buffer that grows until the answer fits.
template <typename Getter> QString askGrowing(Getter get, size_t size)
{
    for (int attempt = 0; attempt < 8; ++attempt, size *= 4) {
        std::vector<char> buffer(size, '\0');
        const int rc = get(buffer.data(), buffer.size());
        if (rc == XM_OK)
            return QString::fromUtf8(buffer.data());
        if (rc != XM_BUFFER_TOO_SMALL)
            return QString();
    }
    return QString();
}

} // namespace

QString BasePaths::standardised(const QString& fileName)
{
    const QByteArray in = fileName.toUtf8();
    // Cleaning never lengthens a path beyond "." for an empty relative one.
    return askGrowing(
        [&](char* out, size_t size) {
            return XMBase_StandardiseFileName(in.constData(), out, size);
        },
        size_t(in.size()) + 2);
}

QString BasePaths::documentsFolder()
{
    return askGrowing(XMBase_GetDocumentsPath, 512);
}

QString BasePaths::processName()
{
    return askGrowing(XMBase_GetProcessName, 256);
}
