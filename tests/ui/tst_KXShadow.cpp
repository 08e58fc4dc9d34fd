/*
 * Tests the drop shadow of a parent window in three steps: the limits of its setters, the pixels
 * of the bitmap it draws, and its life next to a real parent. The bitmap tests call static
 * functions only and need no window. The later tests create shadows for a window handle, look them
 * up in the shared registry through ProbeShadow, and watch status() and updateCount() while the
 * parent is shown, maximised, restored or deleted. Initialize has to come first, which
 * initTestCase takes care of.
 */
#include "ui/KXShadow.h"

#include <QWidget>
#include <QtTest>

// Exposes the table look-ups of the shadow registry.
class ProbeShadow : public KXShadow
{
public:
    using KXShadow::FindShadowWindow;
    using KXShadow::GetShadowWindowIndex;
};

class tst_KXShadow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void setterRanges_data();
    void setterRanges();
    void bitmapOfClientSettings_data();
    void bitmapOfClientSettings();
    void bitmapClearUnderParent();
    void bitmapWithoutBlur();
    void bitmapColourIsPremultiplied();
    void registryForgetsDestroyedShadow();
    void followsParentStateAndTable();
};

void tst_KXShadow::initTestCase()
{
    // The first call in the process succeeds and a repeated one reports false, so no other test
    // may call Initialize before this.
    QVERIFY(KXShadow::Initialize());
    QVERIFY(!KXShadow::Initialize());
}

void tst_KXShadow::setterRanges_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<bool>("accepted");

    // Both ends of the offset range, -20 and 20, are accepted; the next two rows go one step
    // beyond it, once on each axis. Only the position rows use b, the others leave it at 0.
    QTest::newRow("position in range") << "position" << -20 << 20 << true;
    QTest::newRow("position x too far") << "position" << 21 << 0 << false;
    QTest::newRow("position y too far") << "position" << 0 << -21 << false;
    QTest::newRow("sharpness 20") << "sharpness" << 20 << 0 << true;
    QTest::newRow("sharpness 21") << "sharpness" << 21 << 0 << false;
    QTest::newRow("darkness 255") << "darkness" << 255 << 0 << true;
    QTest::newRow("darkness 256") << "darkness" << 256 << 0 << false;
    QTest::newRow("size any") << "size" << 300 << 0 << true;
}

void tst_KXShadow::setterRanges()
{
    QFETCH(QString, setter);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(bool, accepted);

    KXShadow shadow;
    bool result = false;
    // The last branch takes every name not matched before it, so a new setter in the table needs
    // its own branch here or it would test SetSize.
    if (setter == QLatin1String("position"))
        result = shadow.SetPosition(a, b);
    else if (setter == QLatin1String("sharpness"))
        result = shadow.SetSharpness(unsigned(a));
    else if (setter == QLatin1String("darkness"))
        result = shadow.SetDarkness(unsigned(a));
    else
        result = shadow.SetSize(a);
    QCOMPARE(result, accepted);
}

void tst_KXShadow::bitmapOfClientSettings_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("alpha");

    // Parent 100 x 50 at shadow (11, 9); the eroded shape spans columns
    // 20..101 of rows 20..51, and a border pixel at distance r from it has
    // alpha floor((1 - r / 21) * 50).
    QTest::newRow("left of parent, r 10") << 10 << 30 << 26;
    QTest::newRow("left edge, r 20") << 0 << 30 << 2;
    QTest::newRow("left band, r 15") << 5 << 30 << 14;
    QTest::newRow("top row, r 20") << 60 << 0 << 2;
    QTest::newRow("second row, r 19") << 60 << 1 << 4;
    // Row 60 lies 9 below the last shape row 51: (1 - 9 / 21) * 50 = 28.57, cut to 28.
    QTest::newRow("below parent, r 9") << 60 << 60 << 28;
    QTest::newRow("bottom row, r 20") << 60 << 71 << 2;
    // Pixel (0, 0) is 20 columns and 20 rows from the shape's corner at (20, 20), a distance of
    // about 28.3. That is more than the kernel's 20, so nothing is drawn there.
    QTest::newRow("corner beyond kernel") << 0 << 0 << 0;
    QTest::newRow("right of parent, r 10") << 111 << 30 << 26;
}

void tst_KXShadow::bitmapOfClientSettings()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, alpha);

    const QImage image = KXShadow::makeShadowImage(QSize(100, 50), QRegion(), 50, 20, 11, 0, 2);
    // The size setting of 11 is added on each side: 100 + 2 * 11 = 122 and 50 + 2 * 11 = 72. The
    // vertical offset of 2 does not enlarge the bitmap.
    QCOMPARE(image.size(), QSize(122, 72));
    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(qAlpha(image.pixel(x, y)), alpha);
}

void tst_KXShadow::bitmapClearUnderParent()
{
    const QImage image = KXShadow::makeShadowImage(QSize(100, 50), QRegion(), 50, 20, 11, 0, 2);
    // The parent's area starts at column 11 - 0 = 11 and row 11 - 2 = 9, because a shadow moved
    // down by 2 has the parent 2 rows higher inside it. It ends at column 110 and row 58. The
    // whole pixel must be 0, colour as well as alpha.
    for (int y = 9; y <= 58; ++y) {
        for (int x = 11; x <= 110; ++x) {
            if (image.pixel(x, y) != 0)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) under the parent is set").arg(x).arg(y)));
        }
    }
    // The pixels just outside the cleared area, column 10 and row 59, must be set, so the cut-out
    // is not too large either.
    QVERIFY(image.pixel(10, 30) != 0);
    QVERIFY(image.pixel(60, 59) != 0);
}

void tst_KXShadow::bitmapWithoutBlur()
{
    // Size 0 and sharpness 0: no erosion, a kernel of radius 0, a hard
    // shadow of the parent's shape moved by the offset.
    const QImage image = KXShadow::makeShadowImage(QSize(10, 10), QRegion(), 100, 0, 0, 3, 4);
    QCOMPARE(image.size(), QSize(10, 10));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);   // under the parent
    // With the shadow moved by (3, 4), the parent covers columns up to 9 - 3 = 6 and rows up to 9
    // - 4 = 5. This is its last covered pixel; column 7 and row 6 are the first to show the
    // shadow.
    QCOMPARE(qAlpha(image.pixel(6, 5)), 0);
    QCOMPARE(qAlpha(image.pixel(7, 5)), 100); // right of the parent
    QCOMPARE(qAlpha(image.pixel(0, 6)), 100); // below it
    QCOMPARE(qAlpha(image.pixel(9, 9)), 100);
}

void tst_KXShadow::bitmapColourIsPremultiplied()
{
    // Pure red as 0x00BBGGRR, at alpha 50: red 255 * 50 / 255 = 50.
    QCOMPARE(KXShadow::PreMultiply(0x0000ff, 50), quint32(50) << 16);
    // Pure blue in the same byte order: 255 * 51 / 255 = 51 lands in the lowest byte. The result
    // carries no alpha, only the scaled colour.
    QCOMPARE(KXShadow::PreMultiply(0xff0000, 51), quint32(51));
    const QImage image = KXShadow::makeShadowImage(QSize(100, 50), QRegion(), 50, 20, 11, 0, 2, 0x0000ff);
    // For this format pixel() returns the stored, premultiplied value, so red is expected already
    // scaled by the alpha of 28.
    const QRgb pixel = image.pixel(60, 60);
    QCOMPARE(qAlpha(pixel), 28);
    QCOMPARE(qRed(pixel), 255 * 28 / 255);
    QCOMPARE(qGreen(pixel), 0);
}

void tst_KXShadow::registryForgetsDestroyedShadow()
{
    QWidget parent;
    parent.resize(100, 50);
    const auto handle = KXWindowHandle(parent.winId());
    {
        // The inner scope ends the shadow while the parent still lives, so the look-up afterwards
        // tests the clean-up done by the shadow itself.
        ProbeShadow shadow;
        shadow.Create(handle);
        QCOMPARE(ProbeShadow::FindShadowWindow(handle), &shadow);
        QCOMPARE(shadow.status(), quint8(KXShadow::Enabled)); // parent hidden
    }
    // A destroyed shadow leaves no entry behind.
    QCOMPARE(ProbeShadow::GetShadowWindowIndex(handle), -1);
}

void tst_KXShadow::followsParentStateAndTable()
{
    // On the heap, so that the parent can be deleted while both shadows still exist, the reverse
    // of the order in the test before.
    auto *parent = new QWidget;
    parent->resize(100, 50);
    const auto handle = KXWindowHandle(parent->winId());
    ProbeShadow first;
    ProbeShadow second;
    first.Create(handle);
    second.Create(handle);
    QCOMPARE(ProbeShadow::FindShadowWindow(handle), &first);

    parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(parent));
    QTRY_VERIFY(first.status() & KXShadow::ShadowShown);
    QVERIFY(!(second.status() & KXShadow::ShadowShown)); // the first entry answers

    // The count is read once the shadow is shown, so the difference below comes from SetSize
    // alone.
    const int updates = first.updateCount();
    QVERIFY(first.SetSize(5)); // shown: redrawn at once
    QCOMPARE(first.updateCount(), updates + 1);

    // A maximised parent has its shadow hidden, although the parent itself stays visible.
    parent->showMaximized();
    QTRY_VERIFY(!(first.status() & KXShadow::ShadowShown));
    const int hiddenUpdates = first.updateCount();
    QVERIFY(first.SetSize(6)); // hidden: only stored
    QCOMPARE(first.updateCount(), hiddenUpdates);

    parent->showNormal();
    QTRY_VERIFY(first.status() & KXShadow::ShadowShown);
    // The size stored while hidden has not been drawn yet, so showing the shadow again must bring
    // at least one new update.
    QTRY_VERIFY(first.updateCount() > hiddenUpdates);

    delete parent;
    // The handle is used only as a key here. No entry may be left for it, even though two shadows
    // were created for this parent and are still alive.
    QCOMPARE(ProbeShadow::GetShadowWindowIndex(handle), -1);
}

QTEST_MAIN(tst_KXShadow)
#include "tst_KXShadow.moc"
