/*
 * Turns command-line arguments into absolute, cleaned file paths, skipping the program name, empty
 * arguments and options, with "--" ending the options. Address-like arguments stay only when they
 * name local files.
 */
#include "CommandLineFiles.h"

#include <QDir>
#include <QUrl>

namespace CommandLineFiles {

QStringList files(const QStringList& arguments, const QString& workingFolder)
{
    QStringList result;
    bool optionsEnded = false;
    // Index 0 is the program name.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument.isEmpty())
            continue;
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // After "--" an argument starting with "-" is a file name, and so is a second "--".
        if (!optionsEnded && argument.startsWith(QLatin1Char('-')))
            continue; // -language=... and Qt's own options
        QString path = argument;
        if (argument.startsWith(QLatin1String("file:")) ||
            argument.contains(QLatin1String("://"))) {
            // Only local files can be opened; other addresses are left out.
            const QUrl url(argument);
            if (!url.isLocalFile())
                continue;
            path = url.toLocalFile();
        }
        // An absolute path is kept as given; cleanPath() folds "." and "..", so "../a.pdf" from
        // "/home/u/docs" gives "/home/u/a.pdf".
        result << QDir::cleanPath(QDir(workingFolder).absoluteFilePath(path));
    }
    return result;
}

} // namespace CommandLineFiles
