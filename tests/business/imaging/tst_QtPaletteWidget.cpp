/*
 * Checks the values a palette reports and when it announces a change. Buttons and the slider are
 * operated through their object names, setters are called directly, and a signal spy counts
 * sizeOrColorChanged. The last test checks which sections each mode leaves on show.
 */
#include "business/imaging/QtPaletteWidget.h"

#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

class tst_QtPaletteWidget : public QObject
{
    Q_OBJECT
private slots:
    void startsWithTheDefaults();
    void lineWidthButtonsAreExclusive();
    void colourButtonsAndSetColor();
    void fontSize_data();
    void fontSize();
    void modes_data();
    void modes();
};

void tst_QtPaletteWidget::startsWithTheDefaults()
{
    QtPaletteWidget palette;
    QCOMPARE(palette.lineWidth(), 3);
    QCOMPARE(palette.mosaicSize(), 9);
    QCOMPARE(palette.fontSize(), 12);
    QCOMPARE(palette.mosaicLevel(), 50);
    QCOMPARE(palette.color(), QColor(251, 56, 56));
}

void tst_QtPaletteWidget::lineWidthButtonsAreExclusive()
{
    QtPaletteWidget palette;
    QSignalSpy changed(&palette, &QtPaletteWidget::sizeOrColorChanged);
    palette.findChild<QPushButton *>(QStringLiteral("pushButtonLine5"))->click();
    QVERIFY(!palette.findChild<QPushButton *>(QStringLiteral("pushButtonLine3"))->isChecked());
    QCOMPARE(palette.lineWidth(), 5);
    // The mosaic size follows the line width at three times its value: 3 gives 9 by default, and 5
    // gives 15.
    QCOMPARE(palette.mosaicSize(), 15);
    QCOMPARE(changed.count(), 1);
    palette.findChild<QSlider *>(QStringLiteral("horizontalSlider"))->setValue(10);
    QCOMPARE(changed.count(), 2);
}

void tst_QtPaletteWidget::colourButtonsAndSetColor()
{
    QtPaletteWidget palette;
    QSignalSpy changed(&palette, &QtPaletteWidget::sizeOrColorChanged);
    QToolButton *white = palette.findChild<QToolButton *>(QStringLiteral("toolButton_9"));
    white->click();
    QCOMPARE(palette.color(), QColor(255, 255, 255));
    // Clicking the colour already chosen announces it again, so two clicks give two signals.
    white->click();
    QCOMPARE(changed.count(), 2);
    // Setting a colour from code stays silent, unlike a click, so the count remains 2.
    palette.setColor(QColor(1, 2, 3));
    QCOMPARE(palette.color(), QColor(1, 2, 3, 255));
    QCOMPARE(changed.count(), 2);
}

void tst_QtPaletteWidget::fontSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("emitted");

    QTest::newRow("in the list") << 20 << 20 << 1;
    // A size missing from the list leaves the selection at 12 and sends no signal; the row below
    // shows that choosing 12 again is silent too.
    QTest::newRow("not in the list") << 13 << 12 << 0;
    QTest::newRow("already selected") << 12 << 12 << 0;
}

void tst_QtPaletteWidget::fontSize()
{
    QFETCH(int, size);
    QFETCH(int, shown);
    QFETCH(int, emitted);
    QtPaletteWidget palette;
    QSignalSpy changed(&palette, &QtPaletteWidget::sizeOrColorChanged);
    palette.setFontSize(size);
    QCOMPARE(palette.fontSize(), shown);
    QCOMPARE(changed.count(), emitted);
}

void tst_QtPaletteWidget::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<bool>>("shown"); // font size, line width, colour, blur

    QTest::newRow("shapes") << 0 << QList<bool>{false, true, true, false};
    QTest::newRow("text") << 1 << QList<bool>{true, false, true, false};
    QTest::newRow("mosaic") << 2 << QList<bool>{false, true, false, true};
    QTest::newRow("unknown keeps text") << 7 << QList<bool>{true, false, true, false};
}

void tst_QtPaletteWidget::modes()
{
    QFETCH(int, mode);
    QFETCH(QList<bool>, shown);
    QtPaletteWidget palette;
    // Starts each row from text mode, so the unknown mode 7 has a known state to preserve.
    palette.setMode(1);
    palette.setMode(mode);
    // The order must match the flags in the shown column, since the loop pairs them by index.
    const QStringList sections{QStringLiteral("widgetFontSize"), QStringLiteral("widgetLineWidth"),
                               QStringLiteral("widgetColor"), QStringLiteral("widgetBlur")};
    for (int i = 0; i < sections.size(); ++i)
        QCOMPARE(!palette.findChild<QWidget *>(sections.at(i))->isHidden(), shown.at(i));
}

QTEST_MAIN(tst_QtPaletteWidget)
#include "tst_QtPaletteWidget.moc"
