// Shared by the main-window scanning tests: a window whose default device
// (the built-in virtual scanner, or what config.ini names) has opened, the
// device's options set through the scanner layer, and the list read back.
#ifndef TALOMA_SCANTESTWINDOW_H
#define TALOMA_SCANTESTWINDOW_H

#include "DeviceUser.h"
#include "MainWindow.h"
#include "Widget_StatusBar.h"
#include "XMImgThumb.h"
#include "XMTwain.h"

#include <QAction>
#include <QFileInfo>
#include <QMap>
#include <QStringList>
#include <QTest>

#include <memory>

struct ScanTestWindow
{
    std::unique_ptr<MainWindow> window;
    XMImgThumb* thumb = nullptr;
    Widget_StatusBar* status = nullptr;

    // False when no device opened within the time.
    bool open(int timeoutMs = 20000)
    {
        window = std::make_unique<MainWindow>(QStringLiteral("english"));
        window->show();
        thumb = window->findChild<XMImgThumb*>();
        status = window->findChild<Widget_StatusBar*>();
        return QTest::qWaitFor([this] { return window->device() != nullptr; }, timeoutMs);
    }

    bool setOptions(const QMap<QByteArray, QByteArray>& options)
    {
        for (auto it = options.cbegin(); it != options.cend(); ++it)
            if (XMTwain_SetDSOption(window->device()->handle(), it.key().constData(),
                                    it.value().constData()) != XM_OK)
                return false;
        return true;
    }

    QAction* action(const char* name) const
    {
        return window->findChild<QAction*>(QString::fromLatin1(name));
    }

    QStringList files() const
    {
        QStringList out;
        int count = 0;
        thumb->getItemCount(&count);
        for (int i = 0; i < count; ++i) {
            QString name;
            thumb->getItemFileName(i, &name);
            out << name;
        }
        return out;
    }

    int count() const { return files().size(); }

    bool waitForIdle(int timeoutMs = 30000) const
    {
        return QTest::qWaitFor([this] { return !window->isScanning(); }, timeoutMs);
    }
};

#endif
