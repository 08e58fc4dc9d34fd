/*
 * Tests a set of free helper functions for text, pictures and files, and then the pictures bundled
 * as Qt resources. The text and size helpers are mostly driven by data tables, while the image
 * tests build tiny pictures in memory and check single pixels. The file tests each work in a
 * QTemporaryDir of their own, so they share no files and can run in any order. A fallback font is
 * set before the first test, since eliding depends on measured text widths.
 */
#include "ui/KXUiUtils.h"

#include "tests/ui/KXTestChatItems.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

class tst_KXUiUtils : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void breakText_data();
    void breakText();
    void chineseSpell_data();
    void chineseSpell();
    void elidedText();
    void currencySymbol_data();
    void currencySymbol();
    void scaleSizeInBound_data();
    void scaleSizeInBound();
    void scaleSizeTo170();
    void grayImageWeights();
    void roundedImages();
    void readImage();
    void renameFileOrDir();
    void copyAndCutToDir();
    void bundledPictures_data();
    void bundledPictures();
    void bundledAvatarAndAnimation();
};

namespace {

// Writes the content in place of whatever the file held. A failed QVERIFY leaves only this helper:
// the failure is recorded, but the calling test runs on. The file is flushed and closed when the
// QFile goes out of scope.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Gives an empty array if the file cannot be opened, so a missing file fails a comparison with
// non-empty content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void tst_KXUiUtils::initTestCase()
{
    useFallbackFont();
}

void tst_KXUiUtils::breakText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("result");

    QTest::newRow("exactly n") << "abc" << 3 << "abc";
    QTest::newRow("twice n") << "abcdef" << 3 << "abc\ndef";
    // Breaks fall after characters 3 and 6 and the single left-over character gets its own line.
    // The rows above show that no break follows a last full group.
    QTest::newRow("twice n plus one") << "abcdefg" << 3 << "abc\ndef\ng";
    // A group length of 0 cannot split anything, so the text comes back unchanged.
    QTest::newRow("n below one") << "abc" << 0 << "abc";
}

void tst_KXUiUtils::breakText()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, result);
    QCOMPARE(GetBreakText(text, n), result);
}

void tst_KXUiUtils::chineseSpell_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("initials");

    // Ideographs give the initial of their reading (zhong, guo), Latin letters are turned to upper
    // case, digits are kept and the comma is dropped.
    QTest::newRow("ideographs, letters, digits") << QString::fromUtf8("中国abc123,") << "ZGABC123";
    // The row starts with U+4E00 and ends with U+9FA5, the two ends of the basic ideograph range,
    // so both limits of the look-up are exercised.
    QTest::newRow("table rows") << QString::fromUtf8("一丁七三北京爱二欧火龥") << "YDQSBJAEOHY";
    // Both characters have two readings, chang or zhang and zhong or chong. Only one initial is
    // given for each.
    QTest::newRow("polyphone by its common reading") << QString::fromUtf8("长重") << "CZ";
    QTest::newRow("punctuation only") << QString::fromUtf8("，。!? ") << "";
    // Greek letters and Hangul syllables are letters to Unicode too, so a general letter test
    // would not be enough to drop them.
    QTest::newRow("other scripts") << QString::fromUtf8("αβ한") << "";
    QTest::newRow("empty") << "" << "";
}

void tst_KXUiUtils::chineseSpell()
{
    QFETCH(QString, text);
    QFETCH(QString, initials);
    QCOMPARE(ToChineseSpell(text), initials);
}

void tst_KXUiUtils::elidedText()
{
    const QFont font;
    const QString text = "abcdefghij";
    const int width = QFontMetrics(font).horizontalAdvance(text);
    // A width exactly equal to the text still counts as fitting.
    QCOMPARE(GetElidedText(text, font, width), text);
    QCOMPARE(GetElidedText(text, font, width + 10), text);
    const QString elided = GetElidedText(text, font, width / 2);
    QVERIFY(elided.endsWith(QChar(0x2026)));
    // The ellipsis, a single U+2026 character, counts towards the width as well.
    QVERIFY(QFontMetrics(font).horizontalAdvance(elided) <= width / 2);
}

void tst_KXUiUtils::currencySymbol_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("result");
    QTest::newRow("plain amount") << "12.5" << QString::fromUtf8("¥12.5");
    // An amount that already has the sign does not get a second one.
    QTest::newRow("already marked") << QString::fromUtf8("¥3") << QString::fromUtf8("¥3");
    QTest::newRow("empty") << "" << "";
}

void tst_KXUiUtils::currencySymbol()
{
    QFETCH(QString, amount);
    QFETCH(QString, result);
    // The helper changes its argument in place; amount is the local copy made by QFETCH, so the
    // table row stays as it is.
    handleCurrencySymbol(amount);
    QCOMPARE(amount, result);
}

void tst_KXUiUtils::scaleSizeInBound_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("result");
    QTest::newRow("fits") << QSize(100, 50) << QSize(100, 50);
    // The longer side decides: 240 to 120 is a factor of 1/2, so 60 becomes 30. A size that fits,
    // as in the row above, is not enlarged.
    QTest::newRow("too wide") << QSize(240, 60) << QSize(120, 30);
    QTest::newRow("too tall") << QSize(60, 240) << QSize(30, 120);
}

void tst_KXUiUtils::scaleSizeInBound()
{
    QFETCH(QSize, size);
    QFETCH(QSize, result);
    QCOMPARE(GetImageScaleSize(QSize(120, 120), size), result);
}

void tst_KXUiUtils::scaleSizeTo170()
{
    // Without a bound the longer side is brought to 170 even if that enlarges the picture: 85 to
    // 170 doubles it, so 50 becomes 100.
    QSize small(85, 50);
    QCOMPARE(GetImageScaleSize(small), QSize(170, 100));
    // A width of 0 has no usable ratio, so the full 170 x 170 square is returned.
    QSize empty(0, 40);
    QCOMPARE(GetImageScaleSize(empty), QSize(170, 170));
}

void tst_KXUiUtils::grayImageWeights()
{
    QImage image(2, 1, QImage::Format_ARGB32);
    // The weights are 11, 16 and 5 out of 32, in whole numbers: 255 * 11 / 32 = 87.66 gives 87.
    // The alpha of 10 has no influence, and the result is opaque.
    image.setPixel(0, 0, qRgba(255, 0, 0, 10));
    image.setPixel(1, 0, qRgb(10, 20, 30));
    const QImage gray = grayImage(image);
    QCOMPARE(gray.format(), QImage::Format_RGB32);
    QCOMPARE(gray.pixel(0, 0), qRgb(87, 87, 87));
    // (110 + 320 + 150) / 32 = 18.125, which gives 18.
    const int expected = (11 * 10 + 16 * 20 + 5 * 30) / 32;
    QCOMPARE(gray.pixel(1, 0), qRgb(expected, expected, expected));
}

void tst_KXUiUtils::roundedImages()
{
    QVERIFY(GetRoundedRectImage(QImage(), 10, 10, 2, 2).isNull());
    QImage source(20, 10, QImage::Format_RGB32);
    source.fill(Qt::blue);
    const QImage rounded = GetRoundedRectImage(source, 40, 40, 10, 10);
    QCOMPARE(rounded.size(), QSize(40, 40));
    // The corner pixel lies outside the rounding radius of 10 and must be transparent, although
    // the source has no alpha channel.
    QCOMPARE(qAlpha(rounded.pixel(0, 0)), 0);
    QCOMPARE(rounded.pixel(20, 20), qRgb(0, 0, 255));

    QPixmap out(3, 3);
    out.fill(Qt::green);
    // A null source leaves the output pixmap as it was, which its unchanged 3 x 3 size shows.
    GetRundedRectImage(QPixmap(), out, QPixmap(5, 5));
    QCOMPARE(out.size(), QSize(3, 3));
    QImage maskImage(10, 10, QImage::Format_ARGB32);
    maskImage.fill(Qt::transparent);
    // One opaque pixel in a transparent mask: the result takes the mask's size, not the source's
    // 20 x 10, and keeps the source colour only at this spot.
    maskImage.setPixel(5, 5, qRgba(0, 0, 0, 255));
    GetRundedRectImage(QPixmap::fromImage(source), out, QPixmap::fromImage(maskImage));
    const QImage cut = out.toImage();
    QCOMPARE(cut.size(), QSize(10, 10));
    QCOMPARE(qAlpha(cut.pixel(0, 0)), 0);
    QCOMPARE(cut.pixel(5, 5), qRgb(0, 0, 255));
}

void tst_KXUiUtils::readImage()
{
    QTemporaryDir dir;
    // PNG data under a text suffix, so the reader has to go by the content. The broken file below
    // is the reverse, a picture suffix without picture data.
    const QString picture = dir.filePath("photo.txt");
    QImage image(300, 150, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(picture, "PNG"));
    writeFile(dir.filePath("broken.png"), "no image");

    QCOMPARE(ReadImage(picture).size(), QSize(300, 150));
    QVERIFY(ReadImage(dir.filePath("broken.png")).isNull());
    QVERIFY(ReadImage(dir.filePath("missing.png")).isNull());
    // The longer side shrinks from 300 to 170, and 150 * 170 / 300 = 85.
    QCOMPARE(ReadScaleImage(picture).size(), QSize(170, 85));
    QVERIFY(ReadScaleImage(dir.filePath("missing.png")).isNull());
}

void tst_KXUiUtils::renameFileOrDir()
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.txt");
    const QString b = dir.filePath("b.txt");
    writeFile(a, "new");
    writeFile(b, "old");
    // Renaming a file to its own name succeeds and must leave it in place, as the next step still
    // needs it.
    QVERIFY(RenameFileOrDir(a, a));
    // The target exists and is replaced. QFile::rename alone would refuse this.
    QVERIFY(RenameFileOrDir(a, b));
    QCOMPARE(readFile(b), QByteArray("new"));
    QVERIFY(!QFile::exists(a));
    // The file was moved away above, so this rename has no source and fails.
    QVERIFY(!RenameFileOrDir(a, dir.filePath("c.txt")));

    // Creates the missing parent x along with y.
    QVERIFY(CreateDir(dir.filePath("x/y")));
    QVERIFY(RenameFileOrDir(dir.filePath("x"), dir.filePath("z")));
    QVERIFY(QFileInfo(dir.filePath("z/y")).isDir());
    // The directory still contains y, so the delete has to be recursive. The second call finds
    // nothing to delete and reports false.
    QVERIFY(DelFileOrDir(dir.filePath("z")));
    QVERIFY(!DelFileOrDir(dir.filePath("z")));
}

void tst_KXUiUtils::copyAndCutToDir()
{
    QTemporaryDir dir;
    QVERIFY(CreateDir(dir.filePath("src/sub")));
    writeFile(dir.filePath("src/sub/f.txt"), "f");
    writeFile(dir.filePath("src/.hidden"), "h");
    // Neither level of the target exists yet; the first copy has to create both.
    const QString target = dir.filePath("deep/target");

    QVERIFY(CopyToDir(dir.filePath("src"), target, false));
    // The source directory itself is placed under the target, not just its content.
    QCOMPARE(readFile(target + "/src/sub/f.txt"), QByteArray("f"));
    // Qt's directory listings leave out hidden entries unless asked for them, so a copy could
    // easily miss this file.
    QCOMPARE(readFile(target + "/src/.hidden"), QByteArray("h"));
    // Directory content is never overwritten, whatever the caller asks.
    QVERIFY(!CopyToDir(dir.filePath("src"), target, true));

    writeFile(dir.filePath("single.txt"), "one");
    QVERIFY(CopyToDir(dir.filePath("single.txt"), target, false));
    // The source now differs from the copy, so the content read back shows whether the overwrite
    // really took place.
    writeFile(dir.filePath("single.txt"), "two");
    QVERIFY(!CopyToDir(dir.filePath("single.txt"), target, false));
    QVERIFY(CopyToDir(dir.filePath("single.txt"), target, true));
    QCOMPARE(readFile(target + "/single.txt"), QByteArray("two"));

    // The target directory does not exist beforehand, and the source must be gone after the move.
    QVERIFY(CutToDir(dir.filePath("single.txt"), dir.filePath("moved"), false));
    QVERIFY(!QFile::exists(dir.filePath("single.txt")));
    QVERIFY(!CopyToDir(dir.filePath("missing"), target, false));
}

void tst_KXUiUtils::bundledPictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("default avatar") << QStringLiteral(":/Resources/default_avater.png") << QSize(72, 72);
    QTest::newRow("without the slash") << QStringLiteral(":Resources/default_avater.png") << QSize(72, 72);
    QTest::newRow("account's default") << QStringLiteral(":Resources/Chatview/default.png") << QSize(72, 72);
    QTest::newRow("send failed") << QStringLiteral(":/trv/Resources/trv/sendfailed.png") << QSize(18, 18);
    // Resource names are case-sensitive, so the suffix has to be written as it was bundled.
    QTest::newRow("upper-case suffix") << QStringLiteral(":/pelk/Resources/pelk/pdf.PNG") << QSize(40, 40);
    QTest::newRow("numbered frame") << QStringLiteral(":/trv/Resources/trv/loading/12.png") << QSize(24, 24);
}

void tst_KXUiUtils::bundledPictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
}

void tst_KXUiUtils::bundledAvatarAndAnimation()
{
    // The avatar's alpha is the shape bubbles give avatars: a disc.
    const QImage avatar(QStringLiteral(":/Resources/default_avater.png"));
    // The corner of the 72 x 72 picture lies outside the disc, and (36, 36) is its middle.
    QCOMPARE(qAlpha(avatar.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(avatar.pixel(36, 36)), 255);

    QImageReader reader(QStringLiteral(":/trv/Resources/trv/blue-loading.gif"));
    QCOMPARE(reader.format(), QByteArray("gif"));
    QCOMPARE(reader.imageCount(), 12);
    for (int i = 0; i < 12; ++i) {
        // Each read() moves on to the next frame, so the loop decodes all twelve in order and not
        // the first one repeatedly.
        const QImage frame = reader.read();
        QVERIFY2(!frame.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(frame.size(), QSize(24, 24));
    }
}

QTEST_MAIN(tst_KXUiUtils)
#include "tst_KXUiUtils.moc"
