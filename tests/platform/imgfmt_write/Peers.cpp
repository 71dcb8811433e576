/*
 * Runs external programs found in PATH and reduces their output to numbers a test can compare. run
 * is the base for the rest: pixels calls identify for the size and convert for raw samples,
 * renderPdfPage calls pdftoppm and then pixels on its output, and tiffinfoField searches
 * tiffinfo's text. blockMeans and meanAbsDiff work on the byte arrays pixels returns, comparing
 * grey images coarsely.
 */
#include "Peers.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

namespace Peers {

QString find(const QString& program)
{
    return QStandardPaths::findExecutable(program);
}

// Returns the default Result (exit code -1, empty output) when the program does not start or does
// not finish in time. The timeout applies separately to starting and to finishing.
Result run(const QString& program, const QStringList& args, int timeoutMs)
{
    Result result;
    QProcess process;
    process.start(find(program), args);
    if (!process.waitForStarted(timeoutMs))
        return result;
    // Closing stdin gives a program that reads it an immediate end of file instead of a wait until
    // timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        // A program that overruns is killed and reaped before returning.
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    // A crash is reported as exit code -1, like a failure to start.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

QByteArray pixels(const QString& file, const char* map, QSize* size, int frame)
{
    // ImageMagick's "[n]" suffix picks frame n of the file.
    const QString source = file + "[" + QString::number(frame) + "]";
    const Result info = run("identify", {"-format", "%w %h", source});
    const QList<QByteArray> parts = info.out.trimmed().split(' ');
    // On failure the function returns empty and leaves size untouched.
    if (info.exitCode != 0 || parts.size() != 2)
        return {};
    if (size)
        *size = QSize(parts[0].toInt(), parts[1].toInt());
    // "map:-" writes raw 8-bit samples in that channel order to standard output.
    const Result raw = run("convert", {source, "-depth", "8", QString(map) + ":-"});
    return raw.exitCode == 0 ? raw.out : QByteArray();
}

QByteArray renderPdfPage(const QString& pdf, int page, int dpi, QSize* size)
{
    // The directory and the rendered page are removed when the function returns, after pixels has
    // read them.
    QTemporaryDir dir;
    const QString prefix = dir.filePath("page");
    const Result r = run("pdftoppm", {"-r", QString::number(dpi), "-f", QString::number(page), "-l",
                                      QString::number(page), "-singlefile", "-gray", pdf, prefix});
    if (r.exitCode != 0)
        return {};
    // -singlefile names the output prefix.pgm without a page number, which is the file read here.
    return pixels(prefix + ".pgm", "gray", size);
}

QByteArray blockMeans(const QByteArray& grey, QSize size, int block)
{
    QByteArray means;
    // Returns empty when the byte count does not match width × height.
    if (grey.size() != size.width() * size.height())
        return means;
    for (int by = 0; by < size.height(); by += block)
        for (int bx = 0; bx < size.width(); bx += block) {
            int sum = 0, n = 0;
            for (int y = by; y < qMin(by + block, size.height()); ++y)
                for (int x = bx; x < qMin(bx + block, size.width()); ++x, ++n)
                    sum += uchar(grey[y * size.width() + x]);
            // Rounded mean of the tile; e.g. sum 10 over 4 pixels gives (10 + 2) / 4 = 3. Edge
            // tiles divide by their smaller n.
            means.append(char((sum + n / 2) / n));
        }
    return means;
}

double meanAbsDiff(const QByteArray& a, const QByteArray& b)
{
    // Also -1 when both arrays are empty, so the division below never sees zero.
    if (a.size() != b.size() || a.isEmpty())
        return -1;
    double sum = 0;
    for (int i = 0; i < a.size(); ++i)
        sum += std::abs(int(uchar(a[i])) - int(uchar(b[i])));
    return sum / a.size();
}

QString tiffinfoField(const QString& file, const QString& field)
{
    const Result result = run(QStringLiteral("tiffinfo"), {file});
    // Multiline mode anchors each line, and the first matching line wins.
    const QRegularExpression line("^\\s*" + QRegularExpression::escape(field) + ": (.*)$",
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(result.out));
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

} // namespace Peers
