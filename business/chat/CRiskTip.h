#pragma once

#include <QFrame>

class QLabel;
class QTimer;

// A yellow banner with a bold title and a text over the top of a
// transcript; it may close itself after a while. close() only hides it.
// GUI thread only.
class CRiskTip : public QFrame
{
    Q_OBJECT
public:
    explicit CRiskTip(QWidget *parent);

    // The text's tooltip is the text broken into lines of 30 characters.
    void showTip(const QString &title, const QString &text);
    void startCloseTimer(int msec);

    const QTimer *closeTimer() const { return m_timer; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_title;
    QLabel *m_text;
    QTimer *m_timer;
};
