#include "ResultText.h"

#include "XMBase.h"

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
    case XM_IMGFMT_ERROR:
        return QCoreApplication::translate("ResultText", "Image format processing error");
    case XM_IMGPROC_FAILED:
        return QCoreApplication::translate("ResultText", "Image processing failed");
    case XM_OCR_INIT_FAILED:
        return QCoreApplication::translate("ResultText", "Ocr init failed");
    case XM_OCR_FAILED:
        return QCoreApplication::translate("ResultText", "Ocr failed");
    default:
        return QCoreApplication::translate("ResultText", "Failed");
    }
}
