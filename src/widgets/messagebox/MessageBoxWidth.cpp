#include "MessageBoxWidth.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {
// The window icon, the close, minimise and maximise buttons and the
// padding of common title bars.
constexpr int kTitleBarAllowance = 160;
const char* const kWidened = "taloma_titleWidth";
} // namespace

void MessageBoxWidth::install()
{
    if (!qApp || qApp->findChild<MessageBoxWidth*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new MessageBoxWidth(qApp));
}

int MessageBoxWidth::minimumFor(const QString& title, const QFontMetrics& titleFont)
{
    if (title.isEmpty())
        return 0;
    return titleFont.horizontalAdvance(title) + kTitleBarAllowance;
}

bool MessageBoxWidth::eventFilter(QObject* watched, QEvent* event)
{
    // Before the box's own show handling, which fixes its size from the
    // layout's minimum: a spacer as wide as the title widens that minimum.
    if (event->type() == QEvent::Show) {
        auto* box = qobject_cast<QMessageBox*>(watched);
        auto* grid = box ? qobject_cast<QGridLayout*>(box->layout()) : nullptr;
        if (grid && !box->property(kWidened).toBool()) {
            box->setProperty(kWidened, true);
            QFont titleFont = box->font();
            titleFont.setBold(true); // most title bars draw the title bold
            const int width = minimumFor(box->windowTitle(), QFontMetrics(titleFont));
            grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                          grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    return QObject::eventFilter(watched, event);
}
