// Shows the facts of the current file and page (ImageInfoFacts) as a
// read-only tree of two groups, "File" and "Image", of name and value rows.
// Built on the caller's stack and run with exec(); user-interface thread.
#ifndef TALOMA_DIALOG_IMAGEINFO_H
#define TALOMA_DIALOG_IMAGEINFO_H

#include <QDialog>
#include <QStringList>

namespace Ui {
class Dialog_ImageInfo;
}

class Dialog_ImageInfo : public QDialog
{
    Q_OBJECT

public:
    // Each value belongs to the name at the same position.
    Dialog_ImageInfo(const QStringList& fileNames, const QStringList& fileValues,
                     const QStringList& imageNames, const QStringList& imageValues,
                     QWidget* parent = nullptr);
    ~Dialog_ImageInfo() override;

private:
    void addGroup(const QString& title, const QStringList& names, const QStringList& values);

    Ui::Dialog_ImageInfo* ui;
    const QStringList m_fileNames, m_fileValues, m_imageNames, m_imageValues;
};

#endif
