/*
 * Helpers for the upgrade dialog and the downloaded package: the offer text, a local file name
 * built from the version and the download address, and a digest check of the file. targetFile()
 * passes both name parts through safeNamePart(), so neither can add folders or a hidden name.
 * matches() reads the file once through digestsOf() and compares lowercase hex digests.
 */
#include "UpgradeRules.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// Keeps letters, digits and . _ + ~ -; a name never starts with a dot.
QString safeNamePart(const QString& text)
{
    QString safe;
    for (const QChar c : text) {
        // Only ASCII letters and digits pass, so "é", "/" or a space each become "_".
        const bool keep = (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('.') ||
                          c == QLatin1Char('_') || c == QLatin1Char('+') || c == QLatin1Char('~') ||
                          c == QLatin1Char('-');
        safe += keep ? c : QLatin1Char('_');
    }
    // "..x" becomes "x"; "..." becomes empty and the caller picks a fallback.
    while (safe.startsWith(QLatin1Char('.')))
        safe.remove(0, 1);
    return safe;
}

// Both digests in one reading of the file; empty when it cannot be read.
bool digestsOf(const QString& file, QByteArray* md5, QByteArray* sha256)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash m(QCryptographicHash::Md5);
    QCryptographicHash s(QCryptographicHash::Sha256);
    while (!in.atEnd()) {
        // Blocks of 1 MiB, so a large package is never held whole in memory.
        const QByteArray block = in.read(1 << 20);
        // A read error gives up; an empty block without error adds nothing.
        if (block.isEmpty() && in.error() != QFileDevice::NoError)
            return false;
        m.addData(block);
        s.addData(block);
    }
    *md5 = m.result().toHex();
    *sha256 = s.result().toHex();
    return true;
}

} // namespace

QString UpgradeOffer::labelText(bool newer, const QString& current, const QString& offered,
                                const QString& description)
{
    if (!newer)
        return tr("The current version is the latest!  The current version number is : ") + current;
    QString text =
        tr("Discover the new version : ") + offered + tr(" ,the current version is : ") + current;
    if (!description.isEmpty())
        text +=
            QStringLiteral("\n\n") + tr("upgrade contents: \n") + description + QLatin1Char('\n');
    return text;
}

QString UpgradePackage::targetFile(const QString& folder, const QString& version,
                                   const QString& url)
{
    // Example: version "2.1/beta" and address ".../pkg.tar.gz?x=1" give "2.1_beta.gz", because
    // QUrl::path() drops the query and suffix() keeps only the part after the last dot.
    QString name = safeNamePart(version);
    if (name.isEmpty())
        name = QStringLiteral("upgrade");
    const QString suffix = safeNamePart(QFileInfo(QUrl(url).path()).suffix());
    if (!suffix.isEmpty())
        name += QLatin1Char('.') + suffix;
    return QDir(folder).filePath(name);
}

bool UpgradePackage::matches(const QString& file, const QString& md5, const QString& sha256)
{
    const QString wantMd5 = md5.trimmed().toLower();
    const QString wantSha = sha256.trimmed().toLower();
    // With no expected digest at all, no file is accepted.
    if (wantMd5.isEmpty() && wantSha.isEmpty())
        return false;
    QByteArray haveMd5, haveSha;
    if (!digestsOf(file, &haveMd5, &haveSha))
        return false;
    // An empty expected digest is not checked, but the other must agree; toHex() yields lowercase,
    // hence the toLower() above.
    return (wantMd5.isEmpty() || wantMd5 == QLatin1String(haveMd5)) &&
           (wantSha.isEmpty() || wantSha == QLatin1String(haveSha));
}
