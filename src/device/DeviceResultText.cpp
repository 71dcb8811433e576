/*
 * Turns a scanner-layer result into a translated operator message. Each scanner code listed in the
 * switch has its own text under the translation context "DeviceResultText", and every other code
 * falls through to resultCodeText().
 */
#include "DeviceResultText.h"

#include "ResultText.h"
#include "XMTwain.h"

#include <QCoreApplication>

QString deviceResultText(int code)
{
    switch (code) {
    case XMTWAIN_CANCELLED:
        // The context and source strings are the lookup keys in the translation files; changing
        // either leaves the text untranslated until the files are updated.
        return QCoreApplication::translate("DeviceResultText", "The scan was cancelled");
    case XMTWAIN_NO_DEVICE:
        return QCoreApplication::translate("DeviceResultText", "The scanner could not be opened");
    case XMTWAIN_NOT_SUPPORTED:
        return QCoreApplication::translate("DeviceResultText",
                                           "The scanner does not support this function");
    case XMTWAIN_BUSY:
        return QCoreApplication::translate("DeviceResultText", "The scanner is busy");
    case XMTWAIN_PAPER_JAM:
        return QCoreApplication::translate("DeviceResultText", "Paper jam in the scanner");
    case XMTWAIN_COVER_OPEN:
        return QCoreApplication::translate("DeviceResultText", "The scanner cover is open");
    case XMTWAIN_NO_DOCS:
        return QCoreApplication::translate("DeviceResultText",
                                           "There is no paper in the document feeder");
    case XMTWAIN_DEVICE_LOST:
        return QCoreApplication::translate("DeviceResultText",
                                           "The connection to the scanner was lost");
    case XMTWAIN_IO_ERROR:
        return QCoreApplication::translate("DeviceResultText",
                                           "Error while communicating with the scanner");
    case XMTWAIN_ACCESS_DENIED:
        return QCoreApplication::translate("DeviceResultText", "Access to the scanner was denied");
    case XMTWAIN_INVALID_OPTION:
        return QCoreApplication::translate("DeviceResultText",
                                           "The scanner does not accept this setting");
    default:
        // Codes not listed here get resultCodeText()'s wording, so a new scanner code shows that
        // generic text until a case is added for it.
        return resultCodeText(code);
    }
}
