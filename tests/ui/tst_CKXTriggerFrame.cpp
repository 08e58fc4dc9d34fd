/*
 * Checks which mouse presses make the frame emit closePopup, counting emissions with a QSignalSpy.
 * Presses reach the frame directly, through a child widget that either consumes or ignores them,
 * or as hand-built non-client events. The spy is attached after any show() call, so only the press
 * under test is counted.
 */
#include "ui/CKXTriggerFrame.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class tst_CKXTriggerFrame : public QObject
{
    Q_OBJECT
private slots:
    void pressesAnnounce_data();
    void pressesAnnounce();
    void consumedChildPressIsSilent();
    void ignoredChildPressPropagatesOnce();
    void nonClientPressAnnouncesAndPassesOn();
};

void tst_CKXTriggerFrame::pressesAnnounce_data()
{
    QTest::addColumn<int>("button");
    // Buttons travel as plain int in the table and are cast back to Qt::MouseButton in the test.
    QTest::newRow("left") << int(Qt::LeftButton);
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
}

void tst_CKXTriggerFrame::pressesAnnounce()
{
    QFETCH(int, button);
    CKXTriggerFrame frame;
    QVERIFY(frame.testAttribute(Qt::WA_NativeWindow));
    QSignalSpy spy(&frame, &CKXTriggerFrame::closePopup);
    QTest::mousePress(&frame, Qt::MouseButton(button), Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(spy.count(), 1);
    // A direct call emits the signal as well, without any press, so the count goes from 1 to 2.
    frame.doClosePopup();
    QCOMPARE(spy.count(), 2);
}

void tst_CKXTriggerFrame::consumedChildPressIsSilent()
{
    CKXTriggerFrame frame;
    frame.resize(200, 100);
    auto *button = new QPushButton(QStringLiteral("b"), &frame);
    button->setGeometry(10, 10, 80, 30);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QSignalSpy spy(&frame, &CKXTriggerFrame::closePopup);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(spy.count(), 0);
}

void tst_CKXTriggerFrame::ignoredChildPressPropagatesOnce()
{
    CKXTriggerFrame frame;
    frame.resize(200, 100);
    auto *child = new QWidget(&frame); // a plain widget ignores presses
    child->setGeometry(10, 10, 80, 30);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QSignalSpy spy(&frame, &CKXTriggerFrame::closePopup);
    // Qt offers the ignored press to the parent; a count of 1 rules out a second emission for the
    // same press.
    QTest::mousePress(child, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(spy.count(), 1);
}

void tst_CKXTriggerFrame::nonClientPressAnnouncesAndPassesOn()
{
    CKXTriggerFrame frame;
    QSignalSpy spy(&frame, &CKXTriggerFrame::closePopup);
    QMouseEvent press(QEvent::NonClientAreaMouseButtonPress, QPointF(-3, -3), QPointF(-3, -3), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    press.ignore();
    QCoreApplication::sendEvent(&frame, &press);
    QCOMPARE(spy.count(), 1);
    QMouseEvent right(QEvent::NonClientAreaMouseButtonPress, QPointF(-3, -3), QPointF(-3, -3), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&frame, &right);
    // The right button is not announced in the non-client area, unlike inside the frame, so the
    // count stays at 1.
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(tst_CKXTriggerFrame)
#include "tst_CKXTriggerFrame.moc"
