/*
 * Checks the message box from the outside: which buttons a flag value gives and in what order,
 * what a press returns, where the focus goes when the close button is hidden, and that Escape ends
 * a modal box with 0. Two tests build CMessageBoxPri directly and find its parts by object name
 * and dynamic property, so they depend on those strings. The last one goes through
 * CMessageBox::show, which blocks until the box is closed.
 */
#include "updater/CMessageBox.h"
#include "updater/CMessageBoxPri.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class tst_CMessageBox : public QObject
{
    Q_OBJECT
private slots:
    void buttons_data();
    void buttons();
    void closeButtonFocus_data();
    void closeButtonFocus();
    void escapeReturnsZero();
};

void tst_CMessageBox::buttons_data()
{
    // A button's bit is also its result: 3 = 1 + 2 gives 是 (1) and 确定 (2). The results follow the
    // texts in screen order, not bit order, hence {2, 1}.
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("texts"); // left to right
    QTest::addColumn<QList<int>>("results");

    QTest::newRow("是 only") << 1 << QStringList{"是"} << QList<int>{1};
    QTest::newRow("确定 left of 是") << 3 << QStringList{"确定", "是"} << QList<int>{2, 1};
    QTest::newRow("all four") << 15 << QStringList{"确定", "是", "否", "取消"} << QList<int>{2, 1, 4, 8};
    QTest::newRow("none") << 0 << QStringList{} << QList<int>{};
}

void tst_CMessageBox::buttons()
{
    QFETCH(int, flags);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, results);

    // One round more than there are buttons, each with a fresh box because a press closes it. With
    // flags 3, rounds 0 and 1 press 确定 and 是, and round 2 expects 0 from the close button.
    for (int i = 0; i <= texts.size(); ++i) {
        CMessageBoxPri box(nullptr, CMessageBoxPri::Information, QStringLiteral("错误提示"), QStringLiteral("text"), flags,
                           0, true);
        box.show();
        QList<QPushButton *> shown;
        for (QPushButton *button : box.findChildren<QPushButton *>()) {
            if (button->property("msgBox_btnFun").toString() == QLatin1String("function"))
                shown << button;
        }
        // findChildren follows the object tree, not the screen, so the order has to come from the
        // positions.
        std::sort(shown.begin(), shown.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
        QStringList shownTexts;
        for (QPushButton *button : shown)
            shownTexts << button->text();
        QCOMPARE(shownTexts, texts);
        QCOMPARE(box.height(), 254);
        QVERIFY(box.width() >= 360); // four buttons need more
        QCOMPARE(box.findChild<QLabel *>(QStringLiteral("msgBox_icon"))->property("msgBox_type").toString(),
                 QStringLiteral("Information"));
        // Press each button in turn; the last round presses the close button.
        QPushButton *pressed = i < shown.size() ? shown.at(i)
                                                : box.findChild<QPushButton *>(QStringLiteral("msgBox_btnClose"));
        QTest::mouseClick(pressed, Qt::LeftButton);
        QCOMPARE(box.result(), i < results.size() ? results.at(i) : 0);
        QVERIFY(!box.isVisible());
    }
}

void tst_CMessageBox::closeButtonFocus_data()
{
    QTest::addColumn<bool>("showClose");
    QTest::addColumn<int>("focus");
    QTest::addColumn<bool>("closeHasFocus");
    QTest::addColumn<bool>("closeFocusable");

    QTest::newRow("shown, focus 0") << true << 0 << true << true;
    QTest::newRow("hidden, focus 0: nothing in the title bar takes it") << false << 0 << false << false;
    QTest::newRow("hidden, other focus: left as it is") << false << 1 << false << true;
}

void tst_CMessageBox::closeButtonFocus()
{
    QFETCH(bool, showClose);
    QFETCH(int, focus);
    QFETCH(bool, closeHasFocus);
    QFETCH(bool, closeFocusable);

    CMessageBoxPri box(nullptr, CMessageBoxPri::Information, QStringLiteral("t"), QStringLiteral("x"), 1, focus,
                       showClose);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto *close = box.findChild<QPushButton *>(QStringLiteral("msgBox_btnClose"));
    QCOMPARE(close->isVisible(), showClose);
    QCOMPARE(close->hasFocus(), closeHasFocus);
    QCOMPARE(close->focusPolicy() != Qt::NoFocus, closeFocusable);
    // With no focus widget, isAncestorOf gets null and returns false, which passes as well.
    if (!showClose)
        QVERIFY(!box.findChild<QWidget *>(QStringLiteral("msgBox_titleBackground"))->isAncestorOf(box.focusWidget()));
}

void tst_CMessageBox::escapeReturnsZero()
{
    // Queued before show() blocks, so that it fires inside the box's own event loop, when the box
    // is the active modal widget.
    QTimer::singleShot(0, [] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QCOMPARE(CMessageBox::show(nullptr, QStringLiteral("错误提示"), QStringLiteral("缺少下载地址参数: url！"), 1, 0, true), 0);
}

QTEST_MAIN(tst_CMessageBox)
#include "tst_CMessageBox.moc"
