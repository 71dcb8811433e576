#ifndef TALOMA_MAINWINDOW_H
#define TALOMA_MAINWINDOW_H

#include <QMainWindow>

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(const QString& language, QWidget* parent = nullptr);
    ~MainWindow() override;

    QString language() const { return m_language; }

private:
    QString m_language;
};

#endif
