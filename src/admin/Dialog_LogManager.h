// Lists the program's own log files and lets the administrator open, export
// or delete them. Built on the caller's stack and run with exec().
// User-interface thread.
#ifndef TALOMA_DIALOG_LOGMANAGER_H
#define TALOMA_DIALOG_LOGMANAGER_H

#include <QDialog>

class QListWidgetItem;

namespace Ui {
class Dialog_LogManager;
}

class Dialog_LogManager : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog_LogManager(QWidget* parent = nullptr);
    ~Dialog_LogManager() override;

private slots:
    void on_btn_export_clicked();
    void on_btn_clear_clicked();
    void on_btn_cancel_clicked();
    void on_listWidget_itemDoubleClicked(QListWidgetItem* item);

private:
    void showFiles(const QStringList& names);

    Ui::Dialog_LogManager* ui;
    QString m_logFolder;
    QString m_extension = QStringLiteral("log");
};

#endif
