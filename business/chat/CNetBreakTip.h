#pragma once

#include <QFrame>

class QLabel;
class QTimer;

// The connection banner laid over the top of a transcript: an icon (0 error,
// 1 success) and a white text. close() only hides it; with a close timer
// started it hides itself when the timer runs out. GUI thread only.
class CNetBreakTip : public QFrame
{
    Q_OBJECT
public:
    explicit CNetBreakTip(QWidget *parent);

    void setIconState(int state); // other values change nothing
    void showText(const QString &text);
    void startCloseTimer(int msec);
    void stopCloseTimer();

    QString text() const;
    const QTimer *closeTimer() const { return m_timer; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_icon;
    QLabel *m_text;
    QTimer *m_timer;
};
