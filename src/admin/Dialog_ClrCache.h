// Shows where the cache of scanned pages lives, how much it holds, lets the
// administrator move it (for pages scanned from now on) and clear it.
// Built on the caller's stack and run with exec(); clearCache() is emitted
// after a complete clear so the caller can close the pages that lived there.
// User-interface thread.
#ifndef TALOMA_DIALOG_CLRCACHE_H
#define TALOMA_DIALOG_CLRCACHE_H

#include <QDialog>

namespace Ui {
class Dialog_ClrCache;
}

class Dialog_ClrCache : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog_ClrCache(QWidget* parent = nullptr);
    ~Dialog_ClrCache() override;

signals:
    void clearCache();

private slots:
    void on_btn_clr_clicked();
    void on_btn_directory_clicked();
    void on_pbtn_ok_clicked();
    void on_pbtn_cancel_clicked();

private:
    void refresh();

    Ui::Dialog_ClrCache* ui;
    QString m_cachePath;
};

#endif
