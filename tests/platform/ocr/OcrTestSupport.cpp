/*
 * Builds the known pages and the judges that the recognition tests use. Fixed English and Chinese
 * texts are drawn with Qt fonts onto a white 300 dpi page, and the result becomes an XMImage of
 * any pixel type. Recognised text is scored as the longest common subsequence of words or of
 * non-space characters, divided by the reference's length. Text is read back from PDF by running
 * pdftotext, from OFD by walking each page's Content.xml inside the zip package, and from RTF by a
 * small tokenizer. setOcrLanguages writes the language setting, which the tests do before creating
 * a manager.
 */
#include "OcrTestSupport.h"

#include "ImageFixtures.h"
#include "Peers.h"
#include "XMBase.h"

#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <map>
#include <vector>

namespace OcrTest {

QString englishText()
{
    return QStringLiteral(
        "The quarterly report was printed on Monday and scanned before noon. "
        "Every page carries a date, a reference number and the name of the clerk "
        "who signed it. Please return the signed copy to the office on the second "
        "floor within fourteen days, together with the invoice for the new desks "
        "and the receipt from the delivery company.\n\nQuestions about this letter "
        "may be sent to our customer service team.");
}

QString chineseText()
{
    return QStringLiteral("本公司将于下月初召开年度股东大会，会议地点设在北京市海淀区科技园。"
                          "请各位股东携带身份证件准时参加，并提前一周将书面意见寄送至董事会办公室。"
                          "如有疑问，请在工作日上午九点至下午五点之间联系我们。");
}

QImage renderPage(const QString& text, const QString& family, int pixelSize)
{
    QImage page(2480, 1169, QImage::Format_RGB888);
    page.fill(Qt::white);
    // 11811 dots per metre is 300 dots per inch (300 / 0.0254).
    page.setDotsPerMeterX(11811); // 300 dpi
    page.setDotsPerMeterY(11811);
    QPainter painter(&page);
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::PreferAntialias);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Margins of 150 on the left and right and 120 at top and bottom leave a 2180 x 929 area. Text
    // that does not fit is clipped, and long lines wrap at word boundaries.
    painter.drawText(QRect(150, 120, 2480 - 300, 1169 - 240), Qt::TextWordWrap | Qt::AlignLeft,
                     text);
    return page;
}

QImage englishPage()
{
    return renderPage(englishText(), QStringLiteral("DejaVu Serif"), 46);
}

QImage chinesePage()
{
    return renderPage(chineseText(), QStringLiteral("Noto Sans CJK SC"), 54);
}

xm::ImagePtr toImage(const QImage& page, uint32_t type)
{
    QImage source;
    switch (type) {
    case XM_IMAGE_BW:
        // For one bit, the page goes to grey first, then to mono by a threshold without dithering,
        // so letters keep solid edges.
        source = page.convertToFormat(QImage::Format_Grayscale8)
                     .convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
        break;
    case XM_IMAGE_GRAY:
        source = page.convertToFormat(QImage::Format_Grayscale8);
        break;
    case XM_IMAGE_BGRA:
    case XM_IMAGE_RGBA:
        source = page.convertToFormat(QImage::Format_RGBA8888);
        break;
    default:
        source = page.convertToFormat(QImage::Format_RGB888);
        break;
    }
    xm::ImagePtr image = Fixtures::fromQImage(source);
    // The BGR types have no Qt format of their own. The RGB or RGBA pixels are rearranged in
    // place, and an image of the requested type is created over that data and replaces the first
    // one.
    if (image && (type == XM_IMAGE_BGR || type == XM_IMAGE_BGRA)) {
        // Same pixels with red and blue exchanged in memory.
        XMImageInfo info{};
        unsigned char* data = nullptr;
        XMBase_GetImageInfo(image.get(), &info);
        XMBase_GetImageData(image.get(), &data);
        // The bytes per pixel: 3 for BGR, 4 for BGRA. Rows are addressed through widthStep, so
        // padding at the end of a row is never touched.
        const unsigned step = type == XM_IMAGE_BGR ? 3 : 4;
        for (uint32_t y = 0; y < info.height; ++y)
            for (uint32_t x = 0; x < info.width; ++x)
                std::swap(data[y * info.widthStep + x * step],
                          data[y * info.widthStep + x * step + 2]);
        info.type = type;
        XMImage retyped = nullptr;
        XMBase_CreateImageWithData(data, &info, &retyped);
        image.reset(retyped);
    }
    // Every image gets 300 dpi, matching the page's dots per metre.
    if (image)
        XMBase_SetImageDpi(image.get(), 300, 300);
    return image;
}

namespace {

// Dynamic programming over two rows of length |b| + 1. After each row the swap leaves the row just
// computed in previous, so previous[b.size()] holds the result, and 0 when a is empty. current is
// not cleared between rows: each entry from 1 up is overwritten, and entry 0 stays 0. For a = x y
// z and b = x z the result is 2.
template <typename T> int commonSubsequence(const std::vector<T>& a, const std::vector<T>& b)
{
    std::vector<int> previous(b.size() + 1, 0), current(b.size() + 1, 0);
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j)
            current[j] =
                a[i - 1] == b[j - 1] ? previous[j - 1] + 1 : std::max(previous[j], current[j - 1]);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

std::vector<QString> words(const QString& text)
{
    // Strips punctuation only at the ends of a word, so "desks," matches "desks" but "don't" keeps
    // its apostrophe. A word made only of punctuation becomes empty and is dropped.
    static const QRegularExpression edges(QStringLiteral("^\\W+|\\W+$"));
    std::vector<QString> out;
    for (QString word :
         text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        word.remove(edges);
        if (!word.isEmpty())
            out.push_back(word);
    }
    return out;
}

std::vector<uint> characters(const QString& text)
{
    std::vector<uint> out;
    // toUcs4 makes a character outside the basic plane count once, not as two halves. Whitespace
    // is dropped, so where the lines break does not matter.
    for (uint c : text.toUcs4())
        if (!QChar::isSpace(c))
            out.push_back(c);
    return out;
}

} // namespace

// Divides by the reference's count only, so extra words in the text never lower the score. 9 of 10
// words in order give 0.9. An empty reference scores 1.0 rather than dividing by zero.
double wordAccuracy(const QString& reference, const QString& text)
{
    const auto expected = words(reference);
    return expected.empty() ? 1.0
                            : double(commonSubsequence(expected, words(text))) / expected.size();
}

double charAccuracy(const QString& reference, const QString& text)
{
    const auto expected = characters(reference);
    return expected.empty()
               ? 1.0
               : double(commonSubsequence(expected, characters(text))) / expected.size();
}

QString pdfText(const QString& file, int page)
{
    QStringList args;
    // A page above 0 limits pdftotext to that one page with -f and -l. "-" sends the text to
    // standard output. A non-zero exit gives a null QString.
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << file << "-";
    const Peers::Result result = Peers::run(QStringLiteral("pdftotext"), args);
    if (result.exitCode != 0)
        return {};
    return QString::fromUtf8(result.out);
}

namespace {

// Reads one whole entry. A failed stat, a failed open or a short read gives an empty array.
QByteArray zipEntry(zip_t* archive, zip_int64_t index)
{
    zip_stat_t st;
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &st) != 0)
        return {};
    zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (!file)
        return {};
    QByteArray data(int(st.size), '\0');
    const zip_int64_t got = zip_fread(file, data.data(), st.size);
    zip_fclose(file);
    return got == zip_int64_t(st.size) ? data : QByteArray();
}

// The text of every TextCode element, in document order, regardless of where it sits in the tree.
QString textCodes(const QByteArray& xml)
{
    QStringList runs;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == "TextCode")
            runs << reader.readElementText();
    }
    return runs.join(' ');
}

} // namespace

QString ofdText(const QString& file)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    // Only pages of Doc_0 are read. The map orders them by the number in the folder name, so
    // Page_10 comes after Page_2 whatever the order inside the archive.
    static const QRegularExpression pageName(
        QStringLiteral("^Doc_0/Pages/Page_(\\d+)/Content\\.xml$"));
    std::map<int, QString> pages;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto match =
            pageName.match(QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0)));
        if (match.hasMatch())
            pages[match.captured(1).toInt()] = textCodes(zipEntry(archive, i));
    }
    zip_close(archive);
    QStringList texts;
    for (const auto& entry : pages)
        texts << entry.second;
    // Pages are separated by form feeds, the same separator rtfToText gives for \page.
    return texts.join('\f');
}

QString rtfToText(const QByteArray& rtf)
{
    struct Group
    {
        int uc = 1;
        bool skip = false;
    };
    std::vector<Group> groups{Group{}};
    QString out;
    int fallbackToSkip = 0;
    auto put = [&](const QString& text) {
        if (!groups.back().skip)
            out += text;
    };
    for (int i = 0; i < rtf.size();) {
        const char c = rtf[i];
        if (c == '{' || c == '}') {
            if (c == '{')
                groups.push_back(groups.back());
            else if (groups.size() > 1)
                groups.pop_back();
            fallbackToSkip = 0;
            ++i;
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else if (c != '\\') {
            if (fallbackToSkip > 0)
                --fallbackToSkip;
            else
                put(QString(QLatin1Char(c)));
            ++i;
        } else if (i + 1 < rtf.size() && QByteArray("\\{}").contains(rtf[i + 1])) {
            put(QString(QLatin1Char(rtf[i + 1])));
            i += 2;
        } else if (i + 1 < rtf.size() && rtf[i + 1] == '\'') {
            const int byte = rtf.mid(i + 2, 2).toInt(nullptr, 16);
            if (fallbackToSkip > 0)
                --fallbackToSkip;
            else
                put(QString(QChar(byte)));
            i += 4;
        } else if (i + 1 < rtf.size() && rtf[i + 1] == '*') {
            groups.back().skip = true;
            i += 2;
        } else {
            // A control word is its letters, then an optional '-' or digit followed by more digits
            // as its parameter, then one space that only ends the word. A backslash followed by a
            // symbol that is not a letter gives an empty word and skips just those two characters.
            int j = i + 1;
            while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
                ++j;
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            int k = j;
            if (k < rtf.size() &&
                (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k]))))
                ++k;
            while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k])))
                ++k;
            const int param = rtf.mid(j, k - j).toInt();
            if (k < rtf.size() && rtf[k] == ' ')
                ++k;
            i = word.isEmpty() ? i + 2 : k;
            if (word == "u") {
                put(QString(QChar(ushort(param < 0 ? param + 65536 : param))));
                fallbackToSkip = groups.back().uc;
            } else if (word == "uc") {
                groups.back().uc = param;
            } else if (word == "par" || word == "line") {
                put(QStringLiteral("\n"));
            } else if (word == "tab") {
                put(QStringLiteral("\t"));
            } else if (word == "page") {
                put(QStringLiteral("\f"));
            } else if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" ||
                       word == "info") {
                groups.back().skip = true;
            }
        }
    }
    return out;
}

// Null or empty languages are passed on as a null value. The config folder is created first so
// that config.ini can be written.
void setOcrLanguages(const char* languages)
{
    char folder[1024] = {};
    XMBase_GetConfigPath(folder, sizeof folder);
    XMBase_CreateDir(folder);
    const QByteArray file = QByteArray(folder) + "config.ini";
    XMBase_SetProfileString(file.constData(), "ocr", "languages",
                            languages && *languages ? languages : nullptr);
}

} // namespace OcrTest
