#pragma once

#include <QObject>

class QPushButton;
class QTimer;

// The wait before another SMS code may be asked for, shown on the code
// button: "重新获取(n)" disabled while it counts, "获取验证码" enabled when idle.
// A code request still out keeps the button off past the count, as a second
// click would send a second SMS: the button comes back when both the count
// and the request are over. The timer is made by the first start() and
// reused. GUI thread only.
class KXResendCountdown : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSeconds = 60;
    static constexpr int kTickMs = 1000;

    // tickMs: the length of one counted second (tests shorten it).
    KXResendCountdown(QPushButton *button, int tickMs, QObject *parent);

    void start();      // from kSeconds; the button is disabled at once
    void stop();       // back to idle; secondsLeft() keeps its value
    bool isRunning() const;
    // A code request is out: the button stays off until answered(), however
    // the count ends.
    void holdUntilAnswered();
    void answered();
    int secondsLeft() const { return m_timeLeft; }
    QTimer *timer() const { return m_timer; } // null before the first start

    static QString idleText();

private slots:
    void onSetResendTimeLeft();

private:
    void toIdle();

    QPushButton *m_button;
    int m_tickMs;
    int m_timeLeft = 0;
    bool m_awaitingAnswer = false;
    QTimer *m_timer = nullptr;
};
