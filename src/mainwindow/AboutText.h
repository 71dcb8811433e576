// The texts of the help menu's about box and the choice of the help manual:
// pure rules, no widget.
#ifndef TALOMA_ABOUTTEXT_H
#define TALOMA_ABOUTTEXT_H

#include "XMTwain.h"

#include <QCoreApplication>
#include <QString>

class AboutText
{
    Q_DECLARE_TR_FUNCTIONS(AboutText)

public:
    // The rich text of the about box: always the program's name and version;
    // then the open scanner driver's details from its custom information
    // record, or, with no scanner (driver null), the prompt to select one.
    static QString build(const QString& program, const QString& version,
                         const XMTwainDeviceCustomInfo* driver);

    // The help manual in folder: the Chinese one when the interface is
    // Chinese and it exists, else the default one. Empty when neither exists.
    static QString helpManual(const QString& folder, bool chinese);
};

#endif
