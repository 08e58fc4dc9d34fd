#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;

// The panel laid over a page while it loads: an animated "页面加载中" line and,
// when the load has not finished within the time-out, a failed panel with a
// reload link. It stays up for a minimum time so that a fast load does not
// flicker. It knows nothing of what loads: the host reports the state with
// setLoadingState and reloads when sg_webReload() arrives. GUI thread only.
class CLoadingWnd : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kPictureIntervalMs = 200;
    static constexpr int kTimeoutMs = 15000;
    static constexpr int kMinimumDisplayMs = 500;

    // mode 1: no reload hint under the loading line; any other value keeps it.
    CLoadingWnd(int mode, QWidget *parent);

    // 1 starts (or restarts) a load, 2 reports it finished, 3 failed; any
    // other value only stops the picture and time-out timers.
    void setLoadingState(int state);
    int loadingState() const { return m_state; }
    bool minimumTimePassed() const { return m_minElapsed; }
    void setTimeoutInterval(int ms);
    // For hosts and tests that need a shorter minimum display or animation step.
    void setMinimumDisplayInterval(int ms);
    void setPictureInterval(int ms);

signals:
    void sg_webReload();

protected slots:
    void on_pic_timeout();
    void on_pushButtonReload_clicked();
    void on_pushButtonReStartTimer_clicked();
    void on_timeout();
    void on_loadingmintimeout();

private:
    void buildLoadingPage();
    void buildFailedPage();

    QStackedWidget *m_stack = nullptr;
    QLabel *m_picture = nullptr;
    QWidget *m_restartHint = nullptr;
    QPushButton *m_reloadButton = nullptr;
    QPushButton *m_restartButton = nullptr;
    int m_state = 0;
    int m_picIndex = 0;
    QTimer *m_picTimer = nullptr;
    QTimer *m_timeoutTimer = nullptr;
    QTimer *m_minTimer = nullptr;
    bool m_minElapsed = false;
};
