// The main window's export command: the selected items, through the export
// dialog's choice, written by the progress dialog into the file tiffinfo
// reads.
#include "ConfigStore.h"
#include "Dialog_Export.h"
#include "ImageFixtures.h"
#include "MainWindow.h"
#include "ModalDialogAnswerer.h"
#include "Peers.h"
#include "TestMain.h"
#include "XMImgFmt.h"
#include "XMImgThumb.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Writes count 240x180 pages into dir as page0.png, page1.png and so on, and returns their paths
// in that order, so a count of 3 gives three paths for addItems.
QStringList writePages(const QString& dir, int count)
{
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString file = dir + QStringLiteral("/page%1.png").arg(i);
        xm::ImagePtr image = Fixtures::makeImage(4, 240, 180, uint32_t(i));
        XMImgFmt_SaveImage(image.get(), 0, nullptr, QFile::encodeName(file).constData());
        files << file;
    }
    return files;
}

// The export dialog gets `name` typed in `folder` and accepted; a message
// box is noted as "title: text" and closed.
ModalDialogAnswerer::Rule exportRule(const QString& folder, const QString& name)
{
    // The flag is shared by every copy of the rule, so the export dialog is filled and accepted
    // only on the first poll that finds it, even while it stays up for later polls.
    auto typed = std::make_shared<bool>(false);
    return [=](QWidget* active) -> QString {
        // A message box is handled before the export dialog check, so the success tip after the
        // export is noted and closed by this same rule.
        if (auto* box = qobject_cast<QMessageBox*>(active)) {
            const QString line = box->windowTitle() + ": " + box->text();
            box->button(QMessageBox::Ok)->click();
            return line;
        }
        auto* dialog = qobject_cast<Dialog_Export*>(active);
        // Any other dialog, or the export dialog after it was filled once, is left alone and gives
        // an empty note.
        if (!dialog || *typed)
            return QString();
        *typed = true;
        dialog->findChild<QFileDialog*>(QStringLiteral("fileDialog"))->setDirectory(folder);
        dialog->nameField()->setText(name);
        // A zero-delay timer defers the return press, so it runs after the rule has returned to
        // the answerer rather than inside its poll.
        QTimer::singleShot(0, dialog, [dialog] { dialog->on_file_dialog_returnPressed(); });
        return QStringLiteral("export dialog");
    };
}

} // namespace

class TestMainWindowExport : public QObject
{
    Q_OBJECT

private slots:
    void selectionExportedToOneTiff();
};

void TestMainWindowExport::selectionExportedToOneTiff()
{
    REQUIRE_PEER("tiffinfo");
    QTemporaryDir dir;
    // The out folder is made up front because the rule points the file dialog at it.
    QDir().mkpath(dir.path() + "/out");
    setConfigInt("export", "suffix", 6); // TIF
    // With saveAsMulti on, all selected pages go into one file, which is why three directories are
    // expected in tiffinfo's output below.
    setConfigBool("export", "saveAsMulti", true);
    setConfigInt("export", "exportType", 0);
    MainWindow w(QStringLiteral("english"));
    w.show();
    auto* thumb = w.findChild<XMImgThumb*>(QStringLiteral("thumbnailBar"));
    QCOMPARE(thumb->addItems(writePages(dir.path(), 3), false), int(XM_OK));
    // Added items come in selected.

    ModalDialogAnswerer answers(exportRule(dir.path() + "/out", "all"));
    w.findChild<QAction*>(QStringLiteral("act_Export"))->trigger();
    // The notes come in order: the dialog first, then the success message box.
    QCOMPARE(answers.seen(), QStringList({"export dialog", "tip: export succeed"}));
    const Peers::Result info = Peers::run("tiffinfo", {dir.path() + "/out/all.tif"});
    QCOMPARE(info.exitCode, 0);
    // Each page is one TIFF directory in tiffinfo's listing, so three selected pages give a count
    // of 3.
    QCOMPARE(info.out.count("TIFF Directory"), 3);
}

TALOMA_TEST_MAIN(TestMainWindowExport)
#include "tst_mainwindowexport.moc"
