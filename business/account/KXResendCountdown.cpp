/*
 * Drives a button's text and enabled state from two conditions, the running count and an
 * unanswered request. start() and each timer tick show the count, toIdle() ends it, and answered()
 * frees the button only if no count is running.
 */
#include "business/account/KXResendCountdown.h"

#include <QPushButton>
#include <QTimer>

namespace {

QString countingText(int seconds)
{
    return QStringLiteral("重新获取(%1)").arg(seconds);
}

} // namespace

KXResendCountdown::KXResendCountdown(QPushButton *button, int tickMs, QObject *parent)
    : QObject(parent), m_button(button), m_tickMs(tickMs)
{
}

QString KXResendCountdown::idleText()
{
    return QStringLiteral("获取验证码");
}

void KXResendCountdown::start()
{
    // Calling start() during a count begins again at 60 and restarts the timer's current interval.
    m_timeLeft = kSeconds;
    m_button->setText(countingText(m_timeLeft));
    m_button->setEnabled(false);
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(m_tickMs);
        connect(m_timer, &QTimer::timeout, this, &KXResendCountdown::onSetResendTimeLeft);
    }
    m_timer->start();
}

void KXResendCountdown::stop()
{
    if (!m_timer)
        return;
    m_timer->stop();
    toIdle();
}

bool KXResendCountdown::isRunning() const
{
    return m_timer && m_timer->isActive();
}

void KXResendCountdown::holdUntilAnswered()
{
    m_awaitingAnswer = true;
    m_button->setEnabled(false);
}

void KXResendCountdown::answered()
{
    m_awaitingAnswer = false;
    if (!isRunning())
        m_button->setEnabled(true);
}

void KXResendCountdown::toIdle()
{
    m_button->setText(idleText());
    m_button->setEnabled(!m_awaitingAnswer);
}

void KXResendCountdown::onSetResendTimeLeft()
{
    // The count reaches 0 on the 60th tick, and toIdle() replaces that text at once.
    --m_timeLeft;
    m_button->setText(countingText(m_timeLeft));
    if (m_timeLeft <= 0) {
        m_timer->stop();
        toIdle();
    }
}
