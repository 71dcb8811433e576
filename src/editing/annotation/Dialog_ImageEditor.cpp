/*
 * Dialog around a GraphicsScene shown in a graphics view, with buttons and boxes for tool, colour,
 * line width, text size, undo and zoom. setImage stores the page's size and resolution, loads it
 * into the scene and fits the view. getImage renders the scene's page rectangle back at that
 * stored size and resolution, so the output does not depend on the zoom. Zoom state lives in
 * EditorZoom. Each zoom action sets the view's transform from the scale it returns and then
 * refreshes the zoom buttons' enabled state.
 */
#include "Dialog_ImageEditor.h"
#include "ui_Dialog_ImageEditor.h"

#include "AnnotationRenderer.h"
#include "EditorZoom.h"
#include "GraphicsScene.h"

#include <QColorDialog>

// The scene has the dialog as its parent, so Qt deletes it. ui is deleted by hand in the
// destructor, and m_zoom frees itself.
Dialog_ImageEditor::Dialog_ImageEditor(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      ui(new Ui::Dialog_ImageEditor), m_scene(new GraphicsScene(this)),
      m_zoom(std::make_unique<EditorZoom>())
{
    ui->setupUi(this);
    ui->graphicsView->setScene(m_scene);
    ui->graphicsView->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                     QPainter::SmoothPixmapTransform);
    // Must run after setupUi, since it fills the boxes that setupUi created.
    fillSizeBoxes();
    // Before any page is loaded EditorZoom is in fit state, with index 7 and below 6, so both zoom
    // buttons start enabled.
    updateZoomButtons();
}

Dialog_ImageEditor::~Dialog_ImageEditor()
{
    delete ui;
}

void Dialog_ImageEditor::fillSizeBoxes()
{
    // Filled before the boxes' change signals reach the scene; the scene's
    // start values are the boxes' first and third entries.
    const QSignalBlocker widthBlock(ui->comboBox_lineWidth);
    // The item text is a translated label; the handlers read the number from the item data, never
    // from the text.
    for (int width : {1, 3, 5, 8})
        ui->comboBox_lineWidth->addItem(tr("%1 pix").arg(width), width);
    ui->comboBox_lineWidth->setCurrentIndex(0);
    const QSignalBlocker sizeBlock(ui->comboBox_textSize);
    for (int size : {20, 26, 36, 48, 72, 96, 128, 160, 200})
        ui->comboBox_textSize->addItem(QString::number(size), size);
    ui->comboBox_textSize->setCurrentIndex(2);
    // The blockers are still in scope, so the change slots do not fire; the scene gets width 1 and
    // size 36 here instead.
    m_scene->setPenWidth(ui->comboBox_lineWidth->currentData().toInt());
    m_scene->setFontPointSize(ui->comboBox_textSize->currentData().toInt());
}

void Dialog_ImageEditor::setImage(const QImage& image)
{
    // getImage relies on these values to render at the page's own pixel size and resolution.
    m_pageSize = image.size();
    m_dotsPerMeterX = image.dotsPerMeterX();
    m_dotsPerMeterY = image.dotsPerMeterY();
    m_scene->setPage(image);
    // Each new page starts in fit state, whatever zoom the previous page had.
    fitView();
}

QImage Dialog_ImageEditor::getImage() const
{
    // The page rectangle is the source and the stored size is the target, so zooming the view
    // never changes the pixels that come back.
    return AnnotationRenderer::render(*m_scene, m_scene->pageRect(), m_pageSize, m_dotsPerMeterX,
                                      m_dotsPerMeterY);
}

void Dialog_ImageEditor::selectTool(QPushButton* button, bool checked, int mode)
{
    // Exclusive by hand: every other tool button is unchecked. Unchecking the clicked button
    // itself leaves ModeNone, and setMode commits any open text when text mode is left.
    for (QPushButton* tool :
         {ui->btn_rect, ui->btn_ellipse, ui->btn_line, ui->btn_pen, ui->btn_arrow, ui->btn_text}) {
        if (tool != button)
            tool->setChecked(false);
    }
    m_scene->setMode(checked ? mode : GraphicsScene::ModeNone);
}

void Dialog_ImageEditor::on_btn_rect_clicked(bool checked)
{
    selectTool(ui->btn_rect, checked, GraphicsScene::ModeRect);
}

void Dialog_ImageEditor::on_btn_ellipse_clicked(bool checked)
{
    selectTool(ui->btn_ellipse, checked, GraphicsScene::ModeEllipse);
}

void Dialog_ImageEditor::on_btn_line_clicked(bool checked)
{
    selectTool(ui->btn_line, checked, GraphicsScene::ModeLine);
}

void Dialog_ImageEditor::on_btn_pen_clicked(bool checked)
{
    selectTool(ui->btn_pen, checked, GraphicsScene::ModePen);
}

void Dialog_ImageEditor::on_btn_arrow_clicked(bool checked)
{
    selectTool(ui->btn_arrow, checked, GraphicsScene::ModeArrow);
}

void Dialog_ImageEditor::on_btn_text_clicked(bool checked)
{
    selectTool(ui->btn_text, checked, GraphicsScene::ModeText);
}

void Dialog_ImageEditor::on_btn_color_clicked()
{
    // The picker opens on the pen's colour; setColor keeps pen and brush the same colour.
    QColorDialog dialog(m_scene->style().pen.color(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.selectedColor().name();
    // Background and border both take the chosen colour, so the button shows it.
    ui->btn_color->setStyleSheet(
        QStringLiteral("QPushButton{background-color:%1;border:1px solid %2}").arg(name, name));
    m_scene->setColor(dialog.selectedColor());
}

void Dialog_ImageEditor::on_comboBox_lineWidth_currentIndexChanged(int index)
{
    m_scene->setPenWidth(ui->comboBox_lineWidth->itemData(index).toInt());
}

void Dialog_ImageEditor::on_comboBox_textSize_currentIndexChanged(int index)
{
    m_scene->setFontPointSize(ui->comboBox_textSize->itemData(index).toInt());
}

void Dialog_ImageEditor::on_btn_undo_clicked()
{
    m_scene->undo();
}

void Dialog_ImageEditor::on_btn_ok_clicked()
{
    // Leaving text mode keeps a text still being typed.
    m_scene->setMode(GraphicsScene::ModeNone);
    accept();
}

void Dialog_ImageEditor::on_btn_cancel_clicked()
{
    // Same as OK: leaving text mode closes any open editor before the dialog ends.
    m_scene->setMode(GraphicsScene::ModeNone);
    reject();
}

void Dialog_ImageEditor::on_btn_zoomIn_clicked()
{
    // The guard keeps zoomIn's precondition even if a click arrives while stepping is not
    // possible.
    if (m_zoom->canZoomIn())
        setScale(m_zoom->zoomIn());
    updateZoomButtons();
}

void Dialog_ImageEditor::on_btn_zoomOut_clicked()
{
    if (m_zoom->canZoomOut())
        setScale(m_zoom->zoomOut());
    updateZoomButtons();
}

void Dialog_ImageEditor::on_btn_zoom_clicked()
{
    // Jumps to table index 7, scale 1.0, and leaves fit state.
    setScale(m_zoom->actualSize());
    updateZoomButtons();
}

void Dialog_ImageEditor::on_btn_fit_clicked()
{
    fitView();
}

void Dialog_ImageEditor::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only a fitted view follows the window size; after any explicit zoom the scale stays put on
    // resize.
    if (m_zoom->isFit())
        fitView();
}

void Dialog_ImageEditor::fitView()
{
    // Example: a 805x605 view and a 1600x1200 page give min(800/1600, 600/1200) = 0.5. The next
    // zoom in goes to 0.6 and the next zoom out to 0.4.
    setScale(m_zoom->fit(ui->graphicsView->size(), m_pageSize));
    updateZoomButtons();
}

void Dialog_ImageEditor::setScale(double scale)
{
    // Replaces the whole view transform with a uniform scale.
    ui->graphicsView->setTransform(QTransform::fromScale(scale, scale));
}

void Dialog_ImageEditor::updateZoomButtons()
{
    ui->btn_zoomIn->setEnabled(m_zoom->canZoomIn());
    ui->btn_zoomOut->setEnabled(m_zoom->canZoomOut());
}
