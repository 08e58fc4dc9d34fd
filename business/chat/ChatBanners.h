#pragma once

#include <QPointer>
#include <QString>

class ChatTip;
class CNetBreakTip;
class CRiskTip;
class QObject;
class QWidget;

// The banners a chat page lays over the top of its transcript: the
// connection state, the question whether to add the duty staff, and the
// risk warning. Each is made on first use as a child of the transcript's
// area and is as wide as the transcript. They lie over the transcript only,
// never over what the area shows above it (a failed read's line). GUI
// thread only.
class ChatBanners
{
public:
    // area holds the transcript; page receives the staff question's "是" in
    // its slot onAddIndoorStaff() when it has one. None is owned.
    ChatBanners(QWidget *area, QWidget *transcript, QObject *page);
    ~ChatBanners();

    // state: the banner's icon; msec 0 keeps the banner until it is hidden.
    void showNetTip(int state, const QString &text, int msec);
    // May process pending events for up to 1 s, so that a banner on show
    // visibly goes away before it comes back.
    void showNetBreakTip(bool wasConnected);
    // Something the user sent while not connected did not go out: the
    // banner says so until the connection changes. The same wait as above.
    void showNotSentTip();
    void showNetConnectedTip();
    void hideNetTip();
    void showChatTip(const QString &title, const QString &text);
    void showRiskTip(const QString &title, const QString &text, int msec);
    // The connection banner follows the area's width.
    void areaResized(int width);
    // The banners follow the transcript's top, as what is above it comes and goes.
    void transcriptMoved();

private:
    // A banner on show visibly goes away before it comes back.
    void blinkNetTip();

    QWidget *m_area;
    QWidget *m_transcript;
    QObject *m_page;
    QPointer<ChatTip> m_chatTip;
    QPointer<CRiskTip> m_riskTip;
    QPointer<CNetBreakTip> m_netBreakTip;
};
