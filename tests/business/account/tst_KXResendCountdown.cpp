/*
 * Takes a real button through one count and one outstanding code request, with the data row
 * choosing which of the two ends first. The button has to stay disabled after the first end and to
 * return, with its idle text, only after the second.
 */
#include "business/account/KXResendCountdown.h"

#include <QPushButton>
#include <QtTest>

// The code button comes back when both the count and the code request are
// over, in whichever order they end.
class tst_KXResendCountdown : public QObject
{
    Q_OBJECT
private slots:
    void buttonWaitsForCountAndAnswer_data();
    void buttonWaitsForCountAndAnswer();
};

void tst_KXResendCountdown::buttonWaitsForCountAndAnswer_data()
{
    QTest::addColumn<QString>("end"); // "answer first", "count first", "stopped"
    QTest::newRow("answered within the count") << "answer first";
    QTest::newRow("answered after the count") << "count first";
    QTest::newRow("stopped while the request is out") << "stopped";
}

void tst_KXResendCountdown::buttonWaitsForCountAndAnswer()
{
    QFETCH(QString, end);
    QPushButton button;
    KXResendCountdown countdown(&button, 1, nullptr);
    countdown.start();
    countdown.holdUntilAnswered();
    QVERIFY(!button.isEnabled());

    // Nothing since start() has run the event loop, so no timer can have ended the count by the
    // time isRunning() is checked here. A waiting macro before this point would make the row
    // unreliable.
    if (end == QLatin1String("answer first")) {
        countdown.answered();
        QVERIFY(!button.isEnabled());
        QVERIFY(countdown.isRunning());
    } else {
        if (end == QLatin1String("stopped"))
            countdown.stop();
        QTRY_VERIFY(!countdown.isRunning());
        QCOMPARE(button.text(), KXResendCountdown::idleText());
        QVERIFY(!button.isEnabled());
        countdown.answered();
    }
    QTRY_VERIFY(button.isEnabled());
    QVERIFY(!countdown.isRunning());
    QCOMPARE(button.text(), KXResendCountdown::idleText());
}

QTEST_MAIN(tst_KXResendCountdown)
#include "tst_KXResendCountdown.moc"
