/*
 * Turns dropped data into the local file paths among its URLs, keeping their order and skipping
 * URLs that give no local path.
 */
#include "XMDropPaths.h"

#include <QMimeData>
#include <QUrl>

QStringList droppedLocalPaths(const QMimeData* data)
{
    QStringList paths;
    if (!data)
        return paths;
    for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}
