/*
 * Keeps up to three banners over the top of a transcript. Each is made on first use as a child of
 * the area, then placed at the transcript's top and width, filled and raised above its siblings.
 * The connection messages share a single banner, so a new one replaces the text and timer of the
 * last. The owner must report moves and resizes, since nothing here watches the widgets.
 */
#include "business/chat/ChatBanners.h"

#include "business/chat/ChatTip.h"
#include "business/chat/CNetBreakTip.h"
#include "business/chat/CRiskTip.h"

#include <QCoreApplication>
#include <QWidget>

ChatBanners::ChatBanners(QWidget *area, QWidget *transcript, QObject *page)
    : m_area(area)
    , m_transcript(transcript)
    , m_page(page)
{
}

ChatBanners::~ChatBanners()
{
    // The pointer turns null when the area is destroyed first, so the banner is not deleted twice.
    delete m_netBreakTip;
}

void ChatBanners::showNetTip(int state, const QString &text, int msec)
{
    if (!m_netBreakTip) {
        m_netBreakTip = new CNetBreakTip(m_area);
        m_netBreakTip->hide();
    }
    m_netBreakTip->move(0, m_transcript->y());
    m_netBreakTip->setFixedWidth(m_transcript->width());
    m_netBreakTip->setIconState(state);
    m_netBreakTip->showText(text);
    // A banner without a time limit stays, even when a shorter-lived one was
    // on show a moment ago.
    if (msec > 0)
        m_netBreakTip->startCloseTimer(msec);
    else
        m_netBreakTip->stopCloseTimer();
    m_netBreakTip->raise();
}

void ChatBanners::blinkNetTip()
{
    if (m_netBreakTip && m_netBreakTip->isVisible()) {
        m_netBreakTip->hide();
        // Lets the hiding be painted before the caller shows the banner again; it returns early
        // once no events are pending.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1000);
    }
}

void ChatBanners::showNetBreakTip(bool wasConnected)
{
    blinkNetTip();
    showNetTip(0,
               wasConnected ? QStringLiteral("您已断开与服务器的连接，正在重新连接...")
                            : QStringLiteral("正在连接服务器......"),
               0);
}

void ChatBanners::showNotSentTip()
{
    blinkNetTip();
    showNetTip(0, QStringLiteral("未连接服务器，消息未发送，连接恢复后请重新发送"), 0);
}

void ChatBanners::showNetConnectedTip()
{
    showNetTip(1, QStringLiteral("连接服务器成功！"), 3000);
}

void ChatBanners::hideNetTip()
{
    if (m_netBreakTip)
        m_netBreakTip->hide();
}

void ChatBanners::showChatTip(const QString &title, const QString &text)
{
    // The connection is made together with the banner, so showing it again does not make one click
    // call the slot twice.
    if (!m_chatTip) {
        m_chatTip = new ChatTip(m_area);
        // Only the session chat page knows how to add the staff member.
        if (m_page->metaObject()->indexOfSlot("onAddIndoorStaff()") >= 0)
            QObject::connect(m_chatTip, SIGNAL(sgOkClick()), m_page, SLOT(onAddIndoorStaff()));
        m_chatTip->hide();
    }
    m_chatTip->move(0, m_transcript->y());
    m_chatTip->setFixedWidth(m_transcript->width());
    m_chatTip->showTip(title, text);
    m_chatTip->raise();
}

void ChatBanners::showRiskTip(const QString &title, const QString &text, int msec)
{
    if (!m_riskTip) {
        m_riskTip = new CRiskTip(m_area);
        m_riskTip->hide();
    }
    m_riskTip->move(0, m_transcript->y());
    m_riskTip->setFixedWidth(m_transcript->width());
    m_riskTip->showTip(title, text);
    if (msec > 0)
        m_riskTip->startCloseTimer(msec);
    m_riskTip->raise();
}

void ChatBanners::transcriptMoved()
{
    // The casts give the list one element type; banners not made yet are null and skipped.
    for (QWidget *banner : {static_cast<QWidget *>(m_netBreakTip), static_cast<QWidget *>(m_chatTip),
                            static_cast<QWidget *>(m_riskTip)}) {
        if (banner)
            banner->move(0, m_transcript->y());
    }
}

void ChatBanners::areaResized(int width)
{
    if (m_netBreakTip)
        m_netBreakTip->setFixedWidth(width);
}
