// The help menu's feedback form, help manual and about box.
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "Dialog_Feedback.h"

void MainWindow::on_act_feedback_triggered()
{
    Dialog_Feedback dialog(m_service.get(), this);
    dialog.exec();
}
