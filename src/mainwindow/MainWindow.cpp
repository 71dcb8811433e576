#include "MainWindow.h"

MainWindow::MainWindow(const QString& language, QWidget* parent)
    : QMainWindow(parent), m_language(language)
{
    resize(800, 600);
}

MainWindow::~MainWindow() = default;
