// The image information command: facts of the current file and of the page
// held in memory, shown read-only.
#include "MainWindow.h"

#include "Dialog_ImageInfo.h"
#include "ImageInfoFacts.h"

#include <QFileInfo>

void MainWindow::on_act_imageInfo_triggered()
{
    const XMImage image = shownImage();
    if (m_currIndex == -1 || !image)
        return;
    const ImageInfoLists facts =
        ImageInfoFacts::gather(QFileInfo(m_currFileName), image, m_currPage);
    Dialog_ImageInfo dialog(facts.fileNames, facts.fileValues, facts.imageNames, facts.imageValues,
                            this);
    dialog.exec();
}
