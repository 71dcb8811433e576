// Drives the real main window through its own actions with real events,
// one step at a time, and keeps a picture of the screen after every step
// with a line of what was seen (step, result, OK or FAULT).
#ifndef TALOMA_BENCH_WALKTHROUGH_H
#define TALOMA_BENCH_WALKTHROUGH_H

#include "ModalDialogAnswerer.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <functional>

class MainWindow;
class XMImgThumb;
class XMImgView;
class Widget_StatusBar;

class Walkthrough
{
public:
    // Pictures go into shotFolder (made if missing); screen: also capture
    // the whole X screen with ImageMagick's import after each step.
    Walkthrough(MainWindow* window, const QString& shotFolder, bool screen);

    // Runs every step over the listed files; returns the number of faults.
    // damaged: files among them that must be refused with a message.
    int run(const QStringList& files, const QStringList& damaged = {});

    // The results as a Markdown table.
    QStringList table() const { return m_table; }

private:
    struct Result
    {
        QString text;
        bool ok = true;
    };

    void step(const QString& name, const std::function<Result()>& action);
    void shoot(QWidget* widget, const QString& name);
    void captureScreen(const QString& name);
    void settle(int ms);
    void trigger(const char* action);
    bool waitFor(const std::function<bool()>& condition, int timeoutMs);
    int indexOf(const QString& suffix, int nth = 0) const;
    bool clickThumbnail(int index);
    QString where() const;
    QSize shownSize() const;
    static QSize fileFirstPageSize(const QString& path);

    // The steps, in the order run() takes them.
    void openFiles(const QStringList& files);
    void browseItems();
    void browsePages();
    void zoom();
    void editAndSave();
    void bars();
    void fullScreen();
    void saveAndDelete();
    void closeAll();

    MainWindow* m_window;
    XMImgThumb* m_thumb;
    XMImgView* m_view;
    Widget_StatusBar* m_status;
    // Dialog failures (one expected never came, one unexpected) of the step.
    QStringList m_dialogFaults;
    // Answers the dialogs the steps expect; any other is pictured, noted
    // and dismissed, so a walkthrough never hangs on one.
    ModalDialogAnswerer m_dialogs;
    QDir m_shots;
    bool m_screen;
    int m_stepNo = 0;
    int m_faults = 0;
    int m_dialogNo = 0;
    QStringList m_table;
    QStringList m_files;
    QStringList m_damaged;
};

#endif
