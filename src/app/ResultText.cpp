/*
 * Maps a base-layer result code or a scanner result code to a translated message for the user. The
 * texts belong to the "ResultText" translation context and are looked up at each call, so they
 * follow whatever translator is installed at that moment. Every code not listed, success included,
 * gets the generic "Failed".
 */
#include "ResultText.h"

#include "XMBase.h"
#include "XMTwain.h"

#include <QCoreApplication>

QString resultCodeText(int code)
{
    switch (code) {
    case XM_OUT_OF_MEMORY:
        return QCoreApplication::translate("ResultText", "Out of memory");
    case XM_ACCESS_DENIED:
        return QCoreApplication::translate("ResultText", "Insufficient access rights");
    case XM_FILE_NOT_EXIST:
        return QCoreApplication::translate("ResultText", "File does not exist");
    case XM_LOAD_DLL_FAILED:
        return QCoreApplication::translate("ResultText", "Failed to load dynamic library");
    case XM_FILE_DATA_ERROR:
        return QCoreApplication::translate("ResultText", "File data error");
    case XM_FILE_DAMAGED:
        // Unlike a data error, this case means part of the file was read.
        return QCoreApplication::translate("ResultText",
                                           "The file is damaged; only part of it could be read");
    case XM_IMGFMT_ERROR:
        return QCoreApplication::translate("ResultText", "Image format processing error");
    case XM_IMGPROC_FAILED:
        return QCoreApplication::translate("ResultText", "Image processing failed");
    case XM_OCR_INIT_FAILED:
        return QCoreApplication::translate("ResultText", "Ocr init failed");
    case XM_OCR_FAILED:
        return QCoreApplication::translate("ResultText", "Ocr failed");
    // Scanner codes share one switch with the base-layer codes, so no two listed values may be
    // equal, or the switch would not compile.
    case XMTWAIN_CANCELLED:
        return QCoreApplication::translate("ResultText", "Scan cancelled");
    case XMTWAIN_NO_DEVICE:
        return QCoreApplication::translate("ResultText", "No scanner found");
    case XMTWAIN_NOT_SUPPORTED:
        return QCoreApplication::translate("ResultText", "Not supported by this scanner");
    case XMTWAIN_BUSY:
        return QCoreApplication::translate("ResultText", "The scanner is busy");
    case XMTWAIN_PAPER_JAM:
        return QCoreApplication::translate("ResultText", "Paper jam");
    case XMTWAIN_COVER_OPEN:
        return QCoreApplication::translate("ResultText", "The scanner cover is open");
    case XMTWAIN_NO_DOCS:
        return QCoreApplication::translate("ResultText", "The document feeder is empty");
    case XMTWAIN_DEVICE_LOST:
        return QCoreApplication::translate("ResultText", "The scanner was disconnected");
    case XMTWAIN_IO_ERROR:
        return QCoreApplication::translate("ResultText", "Scanner input/output error");
    case XMTWAIN_ACCESS_DENIED:
        return QCoreApplication::translate("ResultText", "Access to the scanner was denied");
    case XMTWAIN_INVALID_OPTION:
        return QCoreApplication::translate("ResultText", "Invalid scanner option");
    // Any other value, whatever layer it comes from, falls here.
    default:
        return QCoreApplication::translate("ResultText", "Failed");
    }
}
