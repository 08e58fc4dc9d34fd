/*
 * Shows a strip with an icon and a line of text that can be closed by hand or by a one-shot timer.
 * showText() fills and shows it but starts no countdown, so a caller that wants it to go away by
 * itself also calls startCloseTimer(). Both ways of closing pass through closeEvent(), which stops
 * the timer.
 */
#include "business/chat/CNetBreakTip.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace {

// Indexed by the state itself, so the order here and the range check in setIconState() must change
// together.
const char *const kIcons[] = {":/Resources/login/loginerror.png", ":/Resources/login/loginsuccess.png"};

} // namespace

CNetBreakTip::CNetBreakTip(QWidget *parent)
    : QFrame(parent)
    , m_icon(new QLabel(this))
    , m_text(new QLabel(this))
    , m_timer(new QTimer(this))
{
    setStyleSheet(QStringLiteral("CNetBreakTip{border:0px;background-color:#9aa1ab;}"));
    setFixedHeight(30);
    m_icon->setFixedSize(20, 30);
    m_text->setFixedHeight(30);
    m_text->setStyleSheet(
        QStringLiteral("QLabel{color:#ffffff;font:14px;margin-left:2px;background:transparent;}"));
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->addWidget(m_icon);
    layout->addWidget(m_text);
    layout->addStretch();
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QWidget::close);
    setIconState(0);
}

void CNetBreakTip::setIconState(int state)
{
    if (state != 0 && state != 1)
        return;
    m_icon->setStyleSheet(QStringLiteral("QLabel{border-image:url(%1);margin-top:5px;margin-bottom:5px;}")
                              .arg(QLatin1String(kIcons[state])));
}

void CNetBreakTip::showText(const QString &text)
{
    m_text->setText(text);
    show();
}

void CNetBreakTip::startCloseTimer(int msec)
{
    m_timer->start(msec);
}

void CNetBreakTip::stopCloseTimer()
{
    m_timer->stop();
}

QString CNetBreakTip::text() const
{
    return m_text->text();
}

void CNetBreakTip::closeEvent(QCloseEvent *event)
{
    // Without this, a banner closed early and shown again would be hidden by the old countdown.
    m_timer->stop();
    QFrame::closeEvent(event);
}
