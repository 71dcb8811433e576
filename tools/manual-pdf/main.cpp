// taloma-manual-pdf LANGUAGE_FOLDER OUTPUT.pdf
// Writes the help manual of one language (see ManualSource.h) as a PDF.
#include "ManualPrinter.h"
#include "ManualSource.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: taloma-manual-pdf LANGUAGE_FOLDER OUTPUT.pdf\n");
        return 2;
    }
    Manual manual;
    QString error;
    if (!ManualSource::read(args.at(1), &manual, &error) ||
        !ManualPrinter(manual).write(args.at(2), &error)) {
        std::fprintf(stderr, "taloma-manual-pdf: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
