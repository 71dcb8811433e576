/*
 * A settings dialog for automatic crop, deskew and blank filling. At construction it loads the
 * remembered choices from the configuration store. While the mouse hovers over an option, it shows
 * a before/after example for that option. On OK it copies the choices into m_options and writes
 * them back under the same configuration keys. Restore Defaults changes only the widgets; nothing
 * is stored until OK.
 */
#include "Dialog_ImgProc_AutoCrop.h"
#include "ui_Dialog_ImgProc_AutoCrop.h"

#include "ConfigStore.h"

#include <QButtonGroup>
#include <QMouseEvent>
#include <QPushButton>

namespace {

const char* const kExampleFolder = ":images/image_rsc/example/";

struct ExamplePair
{
    const char* before;
    const char* after;
};

// Indexed by examplePairAt: 0 crop, 1 deskew, 2 fill blank in general, and 3 to 6 the convex,
// concave, auto colour and default colour radios, in the order of its radios array.
const ExamplePair kExamplePairs[] = {
    {"example_black_before.png", "example_crop_after.png"},
    {"example_deskew_before.png", "example_deskew_after.png"},
    {"example_black_before.png", "example_black_after.png"},
    {"example_fillblack_before.png", "example_fillblack_convex.png"},
    {"example_fillblack_before.png", "example_fillblack_concave.png"},
    {"example_fillcolor_before.png", "example_fillcolor_auto.png"},
    {"example_fillcolor_before.png", "example_fillcolor_default.png"},
};

QPixmap examplePicture(const char* name)
{
    return QPixmap(QString::fromLatin1(kExampleFolder) + QString::fromLatin1(name));
}

} // namespace

Dialog_ImgProc_AutoCrop::Dialog_ImgProc_AutoCrop(QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_ImgProc_AutoCrop)
{
    ui->setupUi(this);
    // CustomizeWindowHint with only the title and close hints leaves a title bar with just a close
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Image crop"));
    ui->spin_noise->setMinimum(2);
    // Two exclusive groups keep the shape pair and the colour pair independent, so one of each can
    // be checked.
    m_shapeGroup = new QButtonGroup(this);
    m_shapeGroup->addButton(ui->rbtn_convex);
    m_shapeGroup->addButton(ui->rbtn_concave);
    m_colorGroup = new QButtonGroup(this);
    m_colorGroup->addButton(ui->rbtn_autoColor);
    m_colorGroup->addButton(ui->rbtn_defaultColor);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    readSettings();
    // The dialog starts with no example; showExamplePair fills these labels, and sets the arrow,
    // on the first hover.
    ui->lab_imgBefore->setPixmap(QPixmap());
    ui->lab_arrow->setPixmap(QPixmap());
    ui->lab_imgAfter->setPixmap(QPixmap());
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("ok"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("cancel"));
    ui->buttonBox->button(QDialogButtonBox::RestoreDefaults)->setText(tr("restore default"));
    // Tracking on the dialog and on the fill group box lets plain hover moves, not only drags,
    // reach mouseMoveEvent.
    setMouseTracking(true);
    ui->gbox_fillBlank->setMouseTracking(true);
}

Dialog_ImgProc_AutoCrop::~Dialog_ImgProc_AutoCrop()
{
    delete ui;
}

// The fallbacks used when no value is stored (all corrections off, convex, auto colour, 40, 8, 5)
// equal what Restore Defaults sets.
void Dialog_ImgProc_AutoCrop::readSettings()
{
    ui->cbtn_crop->setChecked(getConfigBool("autoCrop", "crop", false));
    ui->cbtn_corrSkew->setChecked(getConfigBool("autoCrop", "deskew", false));
    ui->gbox_fillBlank->setChecked(getConfigBool("autoCrop", "fillBlank", false));
    const bool convex = getConfigBool("autoCrop", "convex", true);
    (convex ? ui->rbtn_convex : ui->rbtn_concave)->setChecked(true);
    const bool autoColor = getConfigBool("autoCrop", "autoColor", true);
    (autoColor ? ui->rbtn_autoColor : ui->rbtn_defaultColor)->setChecked(true);
    ui->gbox_param->setChecked(getConfigBool("autoCrop", "useAdvancedParam", false));
    // The spin boxes clamp remembered values into their ranges.
    ui->spin_threshold->setValue(getConfigInt("autoCrop", "threshold", 40));
    ui->spin_noise->setValue(getConfigInt("autoCrop", "noise", 8));
    ui->spin_indent->setValue(getConfigInt("autoCrop", "indent", 5));
}

// Maps the widget's origin into dialog coordinates and tests pos, which is in dialog coordinates
// too. A hidden widget never counts.
bool Dialog_ImgProc_AutoCrop::under(const QWidget* widget, const QPoint& pos) const
{
    const QRect area(widget->mapTo(this, QPoint(0, 0)), widget->size());
    return widget->isVisible() && area.contains(pos);
}

// Returns the example index for the option under pos, or -1 when nothing should change. That is
// either when no option is under the mouse or when its example is already on show, so moving
// within one option does not reload the pictures on every move.
int Dialog_ImgProc_AutoCrop::examplePairAt(const QPoint& pos) const
{
    const auto unlessShown = [this](int pair) { return m_examplePair == pair ? -1 : pair; };
    if (under(ui->cbtn_crop, pos))
        return unlessShown(0);
    if (under(ui->cbtn_corrSkew, pos))
        return unlessShown(1);
    if (!under(ui->gbox_fillBlank, pos))
        return -1;
    // While filling is unchecked, the whole group, radios included, shows the general fill example
    // 2.
    if (!ui->gbox_fillBlank->isChecked())
        return unlessShown(2);
    const QWidget* const radios[] = {ui->rbtn_convex, ui->rbtn_concave, ui->rbtn_autoColor,
                                     ui->rbtn_defaultColor};
    // Radio i maps to pair 3 + i. For example, the concave radio (index 1) gives pair 4. If pair 4
    // is already shown, the loop goes on and the fallback below returns -1, because 4 lies in
    // 2..6.
    for (int i = 0; i < 4; ++i)
        if (under(radios[i], pos) && m_examplePair != 3 + i)
            return 3 + i;
    // Elsewhere in the group: its general example, unless one of the group's
    // examples is already on show.
    return m_examplePair >= 2 && m_examplePair <= 6 ? -1 : 2;
}

void Dialog_ImgProc_AutoCrop::mouseMoveEvent(QMouseEvent* event)
{
    const int pair = examplePairAt(event->pos());
    if (pair != -1)
        showExamplePair(pair);
    QDialog::mouseMoveEvent(event);
}

void Dialog_ImgProc_AutoCrop::showExamplePair(int pair)
{
    // -1 means no example yet, so the arrow picture is set only once, with the first pair.
    if (m_examplePair == -1)
        ui->lab_arrow->setPixmap(examplePicture("example_arrow.png"));
    m_examplePair = pair;
    ui->lab_imgBefore->setPixmap(examplePicture(kExamplePairs[pair].before));
    ui->lab_imgAfter->setPixmap(examplePicture(kExamplePairs[pair].after));
}

void Dialog_ImgProc_AutoCrop::on_buttonBox_clicked(QAbstractButton* button)
{
    // OK and Cancel are handled elsewhere. Restore Defaults only resets the widgets and leaves the
    // stored settings alone.
    if (ui->buttonBox->standardButton(button) != QDialogButtonBox::RestoreDefaults)
        return;
    ui->cbtn_crop->setChecked(false);
    ui->cbtn_corrSkew->setChecked(false);
    ui->gbox_fillBlank->setChecked(false);
    ui->gbox_param->setChecked(false);
    ui->rbtn_convex->setChecked(true);
    ui->rbtn_autoColor->setChecked(true);
    ui->spin_threshold->setValue(40);
    ui->spin_noise->setValue(8);
    ui->spin_indent->setValue(5);
}

void Dialog_ImgProc_AutoCrop::on_buttonBox_accepted()
{
    // Each choice goes both into m_options and into the configuration key that readSettings reads,
    // before accept() closes the dialog.
    m_options.autoCrop = ui->cbtn_crop->isChecked();
    setConfigBool("autoCrop", "crop", m_options.autoCrop);
    m_options.deskew = ui->cbtn_corrSkew->isChecked();
    setConfigBool("autoCrop", "deskew", m_options.deskew);
    m_options.fillBlank = ui->gbox_fillBlank->isChecked();
    setConfigBool("autoCrop", "fillBlank", m_options.fillBlank);
    m_options.convex = ui->rbtn_convex->isChecked();
    setConfigBool("autoCrop", "convex", m_options.convex);
    m_options.autoColor = ui->rbtn_autoColor->isChecked();
    setConfigBool("autoCrop", "autoColor", m_options.autoColor);
    m_options.useAdvancedParam = ui->gbox_param->isChecked();
    setConfigBool("autoCrop", "useAdvancedParam", m_options.useAdvancedParam);
    m_options.threshold = ui->spin_threshold->value();
    setConfigInt("autoCrop", "threshold", m_options.threshold);
    m_options.noise = ui->spin_noise->value();
    setConfigInt("autoCrop", "noise", m_options.noise);
    m_options.indent = ui->spin_indent->value();
    setConfigInt("autoCrop", "indent", m_options.indent);
    accept();
}
