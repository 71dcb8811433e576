// The annotation editor: draws filled rectangles, ellipses, lines, free-hand
// strokes, filled arrows and text onto a copy of a page, in one chosen
// colour, line width and text size, with undo and zoom. Nothing changes the
// caller's page: after exec() is accepted, getImage() gives the page with
// its annotations as a new 24-bit colour image of the same size and
// resolution.
//
// Built on the caller's stack and run with exec(). User-interface thread.
// Nothing is stored between runs.
#ifndef TALOMA_DIALOG_IMAGEEDITOR_H
#define TALOMA_DIALOG_IMAGEEDITOR_H

#include <QDialog>
#include <QImage>
#include <QSize>

#include <memory>

class EditorZoom;
class GraphicsScene;
class QPushButton;

namespace Ui {
class Dialog_ImageEditor;
}

class Dialog_ImageEditor : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog_ImageEditor(QWidget* parent = nullptr);
    ~Dialog_ImageEditor() override;

    // The page to draw on (copied); its size and resolution are those of
    // the rendered result. Fits the view.
    void setImage(const QImage& image);
    // The page with every annotation burnt in, Format_RGB888; null before
    // setImage().
    QImage getImage() const;

private slots:
    void on_btn_rect_clicked(bool checked);
    void on_btn_ellipse_clicked(bool checked);
    void on_btn_line_clicked(bool checked);
    void on_btn_pen_clicked(bool checked);
    void on_btn_arrow_clicked(bool checked);
    void on_btn_text_clicked(bool checked);
    void on_btn_color_clicked();
    void on_comboBox_lineWidth_currentIndexChanged(int index);
    void on_comboBox_textSize_currentIndexChanged(int index);
    void on_btn_undo_clicked();
    void on_btn_ok_clicked();
    void on_btn_cancel_clicked();
    void on_btn_zoomIn_clicked();
    void on_btn_zoomOut_clicked();
    void on_btn_zoom_clicked();
    void on_btn_fit_clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillSizeBoxes();
    void selectTool(QPushButton* button, bool checked, int mode);
    void fitView();
    void setScale(double scale);
    void updateZoomButtons();

    Ui::Dialog_ImageEditor* ui;
    GraphicsScene* m_scene;
    std::unique_ptr<EditorZoom> m_zoom;
    QSize m_pageSize;
    int m_dotsPerMeterX = 0;
    int m_dotsPerMeterY = 0;
};

#endif
