/*
 * Copies, moves and deletes files, reshapes texts and prepares images, with some helpers built on
 * others. A move is a complete copy followed by a delete, a file rename first deletes what is in
 * the way, and scaled reading goes through plain reading. The pinyin conversion looks letters up
 * in a string that is built on first use from a fixed table and corrected through GBK code ranges.
 */
#include "ui/KXUiUtils.h"

#include "ui/KXPinyinTable.h"

#include <QBitmap>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QTextCodec>

namespace {

Q_LOGGING_CATEGORY(lcUiUtils, "kx.ui")

constexpr int kImageFitSide = 170;
constexpr ushort kFirstIdeograph = 0x4E00;
constexpr QChar kYenSign = QChar(0x00A5);

// GB2312 orders its first level of ideographs by pinyin, so the code ranges
// below give the initial of every common ideograph exactly as Chinese users
// expect it (polyphones by their most common reading).
struct Gb2312InitialRange
{
    int firstCode;
    char initial;
};

// Each range ends just before the next entry's first code, so the entries must stay in ascending
// order. I, U and V have no entry.
constexpr Gb2312InitialRange kGb2312Ranges[] = {
    {0xB0A1, 'A'}, {0xB0C5, 'B'}, {0xB2C1, 'C'}, {0xB4EE, 'D'}, {0xB6EA, 'E'}, {0xB7A2, 'F'},
    {0xB8C1, 'G'}, {0xB9FE, 'H'}, {0xBBF7, 'J'}, {0xBFA6, 'K'}, {0xC0AC, 'L'}, {0xC2E8, 'M'},
    {0xC4C3, 'N'}, {0xC5B6, 'O'}, {0xC5BE, 'P'}, {0xC6DA, 'Q'}, {0xC8BB, 'R'}, {0xC8F6, 'S'},
    {0xCBFA, 'T'}, {0xCDDA, 'W'}, {0xCEF4, 'X'}, {0xD1B9, 'Y'}, {0xD4D1, 'Z'},
};
constexpr int kGb2312LastLevelOneCode = 0xD7F9;

// Takes the letter of the last range that starts at or below the code: 0xB0C4 gives A, 0xB0C5
// gives B, 0xD6D0 gives Z. Outside the ranges, 0 tells the caller to keep its own letter.
char gb2312Initial(int code)
{
    if (code < kGb2312Ranges[0].firstCode || code > kGb2312LastLevelOneCode)
        return 0;
    char initial = 0;
    for (const Gb2312InitialRange &range : kGb2312Ranges) {
        if (code < range.firstCode)
            break;
        initial = range.initial;
    }
    return initial;
}

// The table of the whole ideograph block, with the common ideographs taken
// from their GBK code through an explicit codec (never the locale's).
QString buildPinyinInitials()
{
    QString table = QString::fromLatin1(kPinyinInitialsText, kPinyinInitialsLength);
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    if (!gbk)
        return table;
    for (int i = 0; i < table.size(); ++i) {
        const QChar ideograph(ushort(kFirstIdeograph + i));
        const QByteArray bytes = gbk->fromUnicode(QString(ideograph));
        // The ranges hold two-byte codes only; for anything else the table's letter stands.
        if (bytes.size() != 2)
            continue;
        const int code = (uchar(bytes[0]) << 8) | uchar(bytes[1]);
        if (const char initial = gb2312Initial(code))
            table[i] = QLatin1Char(initial);
    }
    return table;
}

const QString &pinyinInitials()
{
    // Built once, on the first call; the language makes this initialization thread-safe, and the
    // string is only read afterwards.
    static const QString g_pinyinInitials = buildPinyinInitials();
    return g_pinyinInitials;
}

} // namespace

bool CreateDir(const QString &path)
{
    QDir().mkpath(path);
    // This check alone decides: a directory that already existed counts as success, a file of that
    // name as failure.
    return QFileInfo(path).isDir();
}

bool CopyToDir(const QString &source, const QString &targetDir, bool overwrite)
{
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists())
        return false;
    const QString targetPath = QFileInfo(targetDir).absoluteFilePath();
    if (!QFileInfo(targetPath).isDir() && !QDir().mkpath(targetPath))
        return false;

    if (sourceInfo.isDir()) {
        const QDir dir(source);
        const QStringList entries =
            dir.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // The source's own name is kept below the target, so copying a/b into x fills x/b. Each
        // nested call creates its target directory itself.
        const QString subTarget = targetDir + "/" + sourceInfo.fileName();
        for (const QString &entry : entries) {
            if (!CopyToDir(source + "/" + entry, subTarget, false))
                return false;
        }
        return true;
    }

    const QString target = targetPath + "/" + sourceInfo.fileName();
    // QFile::copy() never replaces an existing file, so the old one has to go first; without
    // overwrite it makes the copy fail.
    if (overwrite && QFileInfo(target).isFile())
        QFile::remove(target);
    return QFile::copy(source, target);
}

bool CutToDir(const QString &source, const QString &targetDir, bool overwrite)
{
    // The source is deleted only after everything was copied; a failed copy leaves it in place.
    if (!CopyToDir(source, targetDir, overwrite))
        return false;
    return DelFileOrDir(source);
}

bool DelFileOrDir(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links, so a dangling link needs the second test. Below, a link to a
    // directory is removed itself and the directory's contents are left alone.
    if (!info.exists() && !info.isSymLink())
        return false;
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

bool RenameFileOrDir(const QString &from, const QString &to)
{
    // Must come first: with equal paths the existing target would be the source itself and get
    // deleted below.
    if (from == to)
        return true;
    const QFileInfo info(from);
    if (!info.exists())
        return false;
    if (info.isDir())
        return QDir().rename(from, to);
    if (QFileInfo::exists(to))
        DelFileOrDir(to);
    return QFile::rename(from, to);
}

void SetPlainText(QLabel *label, const QString &text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

QString PlainToolTip(const QString &text)
{
    if (text.isEmpty())
        return QString();
    return QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(text.toHtmlEscaped());
}

QString GetBreakText(const QString &text, int n)
{
    // An n below 1 would keep the loop from ending. With n 3, "abcdefg" becomes the lines abc, def
    // and g, while six characters give two lines and no trailing line feed.
    if (n < 1 || n >= text.size())
        return text;
    QString result = text.left(n);
    int rest = text.size() - n;
    while (rest >= n) {
        result += "\n" + text.mid(text.size() - rest, n);
        rest -= n;
    }
    if (rest > 0)
        result += "\n" + text.right(rest);
    return result;
}

QString GetElidedText(const QString &text, QFont font, int width)
{
    // Eliding measures with fractional advances, the integer width may round
    // them down: a text exactly as wide as the room is returned as it is.
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(text) > width)
        return metrics.elidedText(text, Qt::ElideRight, width);
    return text;
}

// Letters come out in upper case, and characters other than ASCII letters, digits and the table's
// ideographs are dropped: "a1-" followed by U+4E2D, GBK 0xD6D0, gives A1Z.
QString ToChineseSpell(QString text)
{
    const QString &table = pinyinInitials();
    QString result;
    for (const QChar ch : qAsConst(text)) {
        const ushort code = ch.unicode();
        if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z')) {
            result += ch.toUpper();
        } else if (code >= '0' && code <= '9') {
            result += ch;
        } else if (code >= kFirstIdeograph && code - kFirstIdeograph < table.size()) {
            result += table.at(code - kFirstIdeograph);
        }
    }
    return result;
}

void handleCurrencySymbol(QString &amount)
{
    // A second call changes nothing, and an empty amount stays empty.
    if (!amount.isEmpty() && !amount.startsWith(kYenSign))
        amount.prepend(kYenSign);
}

QImage ReadImage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcUiUtils) << file.error() << file.errorString();
        return QImage();
    }
    QImage image;
    if (!image.loadFromData(file.readAll())) {
        qCDebug(lcUiUtils) << "image.loadFromData failed";
        return QImage();
    }
    return image;
}

QImage ReadScaleImage(const QString &path)
{
    const QImage image = ReadImage(path);
    if (image.isNull())
        return image;
    return image.scaled(kImageFitSide, kImageFitSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QSize GetImageScaleSize(QSize &size)
{
    // An unusable size gets the whole square; otherwise, for example, 340 x 100 gives 170 x 50.
    if (size.width() <= 0 || size.height() <= 0)
        return QSize(kImageFitSide, kImageFitSide);
    return size.scaled(kImageFitSide, kImageFitSide, Qt::KeepAspectRatio);
}

QSize GetImageScaleSize(QSize bound, QSize size)
{
    if (bound.width() <= 0 || bound.height() <= 0)
        return size;
    const double wr = double(size.width()) / bound.width();
    const double hr = double(size.height()) / bound.height();
    if (wr <= 1 && hr <= 1)
        return size;
    // Dividing by the larger ratio makes both sides fit: 400 x 200 in 100 x 100 has ratios 4 and 2
    // and gives 100 x 50. Fractions are cut off.
    if (wr > hr)
        return QSize(bound.width(), int(size.height() / wr));
    return QSize(int(size.width() / hr), bound.height());
}

QImage GetRoundedRectImage(const QImage &image, int width, int height, double rx, double ry)
{
    if (image.isNull())
        return QImage();
    QBitmap mask(width, height);
    // In a mask bitmap white hides and black shows, so only the rounded rectangle drawn below
    // stays visible.
    mask.fill(Qt::white);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(0, 0, width, height), rx, ry, Qt::AbsoluteSize);
    }
    QPixmap pixmap = QPixmap::fromImage(
        image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    pixmap.setMask(mask);
    return pixmap.toImage();
}

void GetRundedRectImage(const QPixmap &source, QPixmap &out, const QPixmap &mask)
{
    if (source.isNull())
        return;
    QImage image(mask.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // Source mode overwrites the uninitialized pixels with transparency. The mask is drawn next,
    // and SourceIn then keeps the picture in proportion to the mask's alpha, so soft mask edges
    // stay soft.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawPixmap(0, 0, mask);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.drawPixmap(0, 0, source.scaled(mask.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    painter.end();
    out = QPixmap::fromImage(image);
}

QImage grayImage(QImage &image)
{
    QImage gray(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(gray.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // The weights add up to 32, so white stays 255; pure red gives 11 * 255 / 32 = 87.
            const int value = (11 * qRed(pixel) + 16 * qGreen(pixel) + 5 * qBlue(pixel)) / 32;
            line[x] = qRgb(value, value, value);
        }
    }
    return gray;
}
