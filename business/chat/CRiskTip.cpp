/*
 * Shows a titled strip that stays until it is closed, by hand or by the one-shot timer behind
 * startCloseTimer(). showTip() does not touch that timer: a second call replaces both texts while
 * a running countdown goes on.
 */
#include "business/chat/CRiskTip.h"

#include "ui/KXUiUtils.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

CRiskTip::CRiskTip(QWidget *parent)
    : QFrame(parent)
    , m_title(new QLabel(this))
    , m_text(new QLabel(this))
    , m_timer(new QTimer(this))
{
    setStyleSheet(QStringLiteral("CRiskTip{border:0px;background-color:#FFE680;}"));
    setMinimumHeight(30);
    m_title->setStyleSheet(QStringLiteral(".QLabel{font:bold;}"));
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->addWidget(m_title);
    layout->addWidget(m_text);
    layout->addStretch();
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QWidget::close);
}

void CRiskTip::showTip(const QString &title, const QString &text)
{
    SetPlainText(m_title, title);
    SetPlainText(m_text, text);
    m_text->setToolTip(PlainToolTip(GetBreakText(text, 30)));
    show();
}

void CRiskTip::startCloseTimer(int msec)
{
    m_timer->start(msec);
}

void CRiskTip::closeEvent(QCloseEvent *event)
{
    // Keeps an old countdown from closing a tip that is shown again after an early close.
    m_timer->stop();
    QFrame::closeEvent(event);
}
