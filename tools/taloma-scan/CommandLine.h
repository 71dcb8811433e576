// The command line of taloma-scan, parsed into what a run needs.
#ifndef TALOMA_SCAN_COMMANDLINE_H
#define TALOMA_SCAN_COMMANDLINE_H

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

struct ScanCommand
{
    bool help = false;
    bool list = false;
    QString device;                           // empty: the default device
    QVector<QPair<QString, QString>> options; // in the order given (--source, --mode, ... first)
    QString scheme;
    QString output;
    bool ocr = false;
    bool single = false;
};

// Parses arguments (without the program name). On a mistake returns false
// with the reason in *error.
bool parseScanCommand(const QStringList& arguments, ScanCommand* command, QString* error);

QString scanUsage();

#endif
