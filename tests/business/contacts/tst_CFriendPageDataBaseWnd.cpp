/*
 * Checks that an empty CMotFriendPageDataBaseWnd lets the background of the widget around it show
 * through, and that switching on its presence display changes no pixel, adds no entry and sends no
 * notification.
 */
#include "business/contacts/CMotFriendPageDataBaseWnd.h"

#include <QImage>
#include <QVBoxLayout>
#include <QtTest>

class tst_CFriendPageDataBaseWnd : public QObject
{
    Q_OBJECT
private slots:
    void transparentAreaShowsItsHolder();
};

void tst_CFriendPageDataBaseWnd::transparentAreaShowsItsHolder()
{
    QWidget holder;
    QPalette palette = holder.palette();
    // A distinct colour filled in by the holder itself, so finding it in the middle of the child
    // proves that the child painted nothing over it.
    palette.setColor(QPalette::Window, QColor(0x33, 0x66, 0x99));
    holder.setPalette(palette);
    holder.setAutoFillBackground(true);
    holder.resize(200, 200);
    auto *layout = new QVBoxLayout(&holder);
    auto *cards = new CMotFriendPageDataBaseWnd(&holder);
    layout->addWidget(cards);
    QSignalSpy notified(cards, &CFriendPageDataBaseWnd::sgItemNotify);
    holder.show();
    // Exposed first, so that the layout has placed the child before its centre is used.
    QVERIFY(QTest::qWaitForWindowExposed(&holder));

    const QImage before = holder.grab().toImage();
    const QPoint middle = cards->geometry().center();
    QCOMPARE(before.pixelColor(middle), QColor(0x33, 0x66, 0x99));

    // Presence display on an empty list changes nothing visible.
    QVERIFY(!cards->showStatus());
    cards->setShowStatus(true);
    QVERIFY(cards->showStatus());
    QCOMPARE(holder.grab().toImage(), before);
    QCOMPARE(cards->entryLayout()->count(), 1); // only the spacer
    QCOMPARE(notified.count(), 0);
}

QTEST_MAIN(tst_CFriendPageDataBaseWnd)
#include "tst_CFriendPageDataBaseWnd.moc"
