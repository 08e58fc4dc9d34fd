/*
 * Checks the size, style and check box of the message boxes once initMessageBoxDefaults() has run.
 * A box blocks its caller, so each test first arms inspectNextBox(), whose timer fires inside the
 * box's loop, copies what it sees into a Seen and closes the box. The test compares the copy after
 * the box has returned.
 */
#include "business/shell/MessageBoxDefaults.h"

#include "ui/CKXMessageBox.h"
#include "ui/CKXMessageBoxPri.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QtTest>

namespace {

// What the running box looked like once polished.
struct Seen
{
    QSize size;
    QString styleSheet;
    int textPixelSize = 0;
    int checkBoxPixelSize = 0;
    QSize iconSize;
    // Starts at -1, so that a box without a check box differs from one with no blue pixels.
    int blueWhenClear = -1;
    int blueWhenTicked = -1;
};

// Pixels of the indicator's blue in the left part of the check box, where the
// indicator sits.
int bluePixels(QCheckBox *check)
{
    const QImage image = check->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < qMin(24, image.width()); ++x) {
            const QColor c = image.pixelColor(x, y);
            // White has full blue but also full red, so the limit on red keeps the background out
            // of the count.
            count += c.blue() > 0xc0 && c.red() < 0x40 ? 1 : 0;
        }
    }
    return count;
}

// Call it directly before opening the box. Seen must live until the box returns, since the timer
// writes through the pointer.
void inspectNextBox(Seen *seen)
{
    QTimer::singleShot(0, [seen] {
        auto *box = qobject_cast<CKXMessageBoxPri *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen->size = box->size();
        seen->styleSheet = box->styleSheet();
        seen->textPixelSize = box->findChild<QLabel *>(QStringLiteral("msgBox_text"))->font().pixelSize();
        if (auto *check = box->findChild<QCheckBox *>(QStringLiteral("msgChcekBox_question"))) {
            seen->checkBoxPixelSize = check->font().pixelSize();
            seen->blueWhenClear = bluePixels(check);
            // Ticked only after the clear state was counted, so one box yields both numbers.
            check->setChecked(true);
            seen->blueWhenTicked = bluePixels(check);
        }
        seen->iconSize = box->findChild<QLabel *>(QStringLiteral("msgBox_icon"))->minimumSize();
        // Ends the box's loop and lets the blocked caller go on, so it has to come last.
        box->done(0);
    });
}

// A 35 px picture after a 30 px margin.
const QSize kIconBox(65, 35);

} // namespace

class tst_MessageBoxDefaults : public QObject
{
    Q_OBJECT
private slots:
    void firstBoxHasSizeAndLook();
    void questionWithCheckBox();
};

// Runs first: the defaults were set before the application object existed,
// as the client's start does.
void tst_MessageBoxDefaults::firstBoxHasSizeAndLook()
{
    Seen seen;
    inspectNextBox(&seen);
    CKXMessageBox::warning(nullptr, QStringLiteral("提示"), QStringLiteral("已经有一个程序在运行！"),
                           CKXMessageBox::Ok, CKXMessageBox::Ok, true);

    QCOMPARE(seen.size, QSize(360, 254));
    QVERIFY(!seen.styleSheet.isEmpty());
    QCOMPARE(seen.styleSheet, CKXMessageBox::g_strMsgBoxStyleSheet);
    QVERIFY(seen.styleSheet.startsWith(QLatin1String("QDialog{background-color:#ffffff;border:0px}")));
    // Counts the opening braces, one for each style rule, so a lost rule shows up.
    QCOMPARE(seen.styleSheet.count(QLatin1Char('{')), 24);
    QCOMPARE(seen.textPixelSize, 16);
    QCOMPARE(seen.iconSize, kIconBox);
}

void tst_MessageBoxDefaults::questionWithCheckBox()
{
    Seen seen;
    bool remind = false;
    inspectNextBox(&seen);
    CKXMessageBox::question(nullptr, QStringLiteral("提示"), QStringLiteral("确定退出吗？"),
                            CKXMessageBox::Ok | CKXMessageBox::Cancel, CKXMessageBox::Ok, true, true, &remind);

    QCOMPARE(seen.size, QSize(360, 254));
    QCOMPARE(seen.checkBoxPixelSize, 14);
    // Ticked it shows the filled "opt_set" picture, clear the empty "opt_nor".
    QCOMPARE(seen.blueWhenClear, 0);
    // The exact count depends on how the picture is drawn, so a lower limit is used and the number
    // is printed on failure.
    QVERIFY2(seen.blueWhenTicked > 50, qPrintable(QString::number(seen.blueWhenTicked)));
    QCOMPARE(seen.iconSize, kIconBox);
}

// Written out instead of QTEST_MAIN, because the defaults have to be set before the application
// object is made.
int main(int argc, char **argv)
{
    initMessageBoxDefaults();
    QApplication app(argc, argv);
    tst_MessageBoxDefaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_MessageBoxDefaults.moc"
