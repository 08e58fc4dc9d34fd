/*
 * Drives a loading overlay through its states by number: the tests set 1 to start loading and 2 to
 * report the page finished, while 3 is reached without a call once the time-out passes. An overlay
 * is built on a shown host widget, its intervals are shortened or stretched so that only the timer
 * under test matters, and the outcome is read from visibility, state and child widgets found by
 * object name. Page 0 of the stack is the loading page and page 1 the failed one.
 */
#include "business/cef3/CLoadingWnd.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

class tst_CLoadingWnd : public QObject
{
    Q_OBJECT
private slots:
    void finishedReportHidesAfterMinimumTime_data();
    void finishedReportHidesAfterMinimumTime();
    void timeoutShowsFailedPageAndReloadStartsAgain();
    void reloadHintRestartsTimeout();
    void restartWhileLoadingResetsAnimation();
    void modeOneHasNoReloadHint();
    void finishedAfterFailureHidesAtOnce();

private:
    static int page(const CLoadingWnd &overlay)
    {
        return overlay.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->currentIndex();
    }
    // The animation shows its current picture through the label's style sheet, so the file name
    // found there, such as 1.png, tells how far it has come.
    static QString picture(const CLoadingWnd &overlay)
    {
        return overlay.findChild<QLabel *>(QStringLiteral("label"))->styleSheet();
    }
};

void tst_CLoadingWnd::finishedReportHidesAfterMinimumTime_data()
{
    QTest::addColumn<bool>("minimumPassedFirst");
    QTest::newRow("report before the minimum time") << false;
    QTest::newRow("report after the minimum time") << true;
}

void tst_CLoadingWnd::finishedReportHidesAfterMinimumTime()
{
    QFETCH(bool, minimumPassedFirst);
    QWidget host;
    host.resize(400, 300);
    host.show();
    CLoadingWnd overlay(0, &host);
    // With 1 ms the minimum time is over before the report; with 200 ms the report arrives while
    // it still runs and must be held back.
    overlay.setMinimumDisplayInterval(minimumPassedFirst ? 1 : 200);
    overlay.setLoadingState(1);
    QVERIFY(overlay.isVisible());
    if (minimumPassedFirst)
        QTRY_VERIFY(overlay.minimumTimePassed());

    overlay.setLoadingState(2);
    QCOMPARE(page(overlay), 0);
    if (minimumPassedFirst) {
        QVERIFY(!overlay.isVisible());
    } else {
        // An early report changes nothing on screen yet; the overlay goes only when the minimum
        // time ends.
        QVERIFY(overlay.isVisible());
        QTRY_VERIFY(!overlay.isVisible());
    }
    QCOMPARE(overlay.loadingState(), 2);
}

void tst_CLoadingWnd::timeoutShowsFailedPageAndReloadStartsAgain()
{
    QWidget host;
    host.show();
    CLoadingWnd overlay(0, &host);
    // 20 ms ends well within the five seconds QTRY_COMPARE waits by default.
    overlay.setTimeoutInterval(20);
    QSignalSpy reload(&overlay, &CLoadingWnd::sg_webReload);
    overlay.setLoadingState(1);

    QTRY_COMPARE(overlay.loadingState(), 3);
    QCOMPARE(page(overlay), 1);
    QVERIFY(overlay.isVisible());
    QVERIFY(overlay.findChild<QLabel *>(QStringLiteral("label_3"))->isVisible());
    QCOMPARE(overlay.findChild<QLabel *>(QStringLiteral("label_3"))->text(), QStringLiteral("好尴尬！"));

    // Long enough that the load started by the click cannot time out and turn the state back to 3
    // during the checks below.
    overlay.setTimeoutInterval(60000);
    overlay.findChild<QPushButton *>(QStringLiteral("pushButtonReload"))->click();
    QCOMPARE(reload.count(), 1);
    QCOMPARE(overlay.loadingState(), 1);
    QCOMPARE(page(overlay), 0);
    QVERIFY(picture(overlay).contains(QLatin1String("1.png")));
}

void tst_CLoadingWnd::reloadHintRestartsTimeout()
{
    QWidget host;
    host.show();
    CLoadingWnd overlay(0, &host);
    // Longer than the final wait, so state 3 at the end cannot come from this first interval.
    overlay.setTimeoutInterval(60000);
    QSignalSpy reload(&overlay, &CLoadingWnd::sg_webReload);
    overlay.setLoadingState(1);

    // The click starts the time-out anew with the interval now set.
    overlay.setTimeoutInterval(20);
    auto *hint = overlay.findChild<QPushButton *>(QStringLiteral("pushButtonReStartTimer"));
    QCOMPARE(hint->text(), QStringLiteral("此处"));
    hint->click();
    QCOMPARE(reload.count(), 1);
    QCOMPARE(overlay.loadingState(), 1);
    QTRY_COMPARE(overlay.loadingState(), 3);
}

void tst_CLoadingWnd::restartWhileLoadingResetsAnimation()
{
    QWidget host;
    host.show();
    CLoadingWnd overlay(0, &host);
    overlay.setPictureInterval(1);
    overlay.setLoadingState(1);
    QTRY_VERIFY(picture(overlay).contains(QLatin1String("2.png")));
    overlay.setLoadingState(1);
    // No events run between the restart and this check, so a timer cannot have moved the animation
    // on from its first picture.
    QVERIFY(picture(overlay).contains(QLatin1String("1.png")));
    QVERIFY(!overlay.minimumTimePassed());
}

void tst_CLoadingWnd::modeOneHasNoReloadHint()
{
    // Mode 1 drops just the frame with the reload hint; the other label shows in both modes.
    for (int mode : {0, 1}) {
        QWidget host;
        host.show();
        CLoadingWnd overlay(mode, &host);
        overlay.setLoadingState(1);
        QCOMPARE(overlay.findChild<QWidget *>(QStringLiteral("framerestarttimer"))->isVisible(), mode != 1);
        QVERIFY(overlay.findChild<QLabel *>(QStringLiteral("label111"))->isVisible());
    }
}

void tst_CLoadingWnd::finishedAfterFailureHidesAtOnce()
{
    QWidget host;
    host.show();
    CLoadingWnd overlay(0, &host);
    overlay.setTimeoutInterval(1);
    overlay.setLoadingState(1);
    QTRY_COMPARE(overlay.loadingState(), 3);
    // No minimum time is waited for after a failure: the overlay hides within this call and turns
    // back to page 0, ready for the next load.
    overlay.setLoadingState(2);
    QVERIFY(!overlay.isVisible());
    QCOMPARE(page(overlay), 0);
}

QTEST_MAIN(tst_CLoadingWnd)
#include "tst_CLoadingWnd.moc"
