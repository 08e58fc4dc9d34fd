#include "business/chat/MsgPhoneWnd.h"

#include "business/api/ApiService.h"
#include "business/widgets/KXPopupShadow.h"
#include "platform/core/BackgroundWorker.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

MsgPhoneWnd::MsgPhoneWnd(QWidget *parent)
    : QFrame(parent)
{
    setFixedSize(120, 40);
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("MsgPhoneWnd{background-color:#ffffff;border:1px solid #d3dce6;}QLabel{font:15px;}"));
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setTextFormat(Qt::PlainText);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->addWidget(m_label);
}

void MsgPhoneWnd::setPhone(const QString &phone)
{
    m_label->setText(phone);
}

QString MsgPhoneWnd::phone() const
{
    return m_label->text();
}

void MsgPhoneWnd::loadTradeUserPhone(int userId)
{
    auto *reply = new ApiResponse<QString>();
    BackgroundWorker::instance()->startWithSlot(
            [userId, reply]() {
                ApiService::instance()->getTradeUserPhone(QString::number(userId), reply);
                return reply;
            },
            this, &MsgPhoneWnd::onPhoneLoaded);
}

void MsgPhoneWnd::loadUnionServicePhone(int groupId)
{
    auto *reply = new ApiResponse<QString>();
    BackgroundWorker::instance()->startWithSlot(
            [groupId, reply]() {
                ApiService::instance()->getUnionServicePhone(QString::number(groupId), reply);
                return reply;
            },
            this, &MsgPhoneWnd::onPhoneLoaded);
}

void MsgPhoneWnd::onPhoneLoaded(std::unique_ptr<ApiResponse<QString>> response)
{
    if (!response)
        return;
    m_label->setText(response->isSuccess() ? response->getBody() : QString());
}

bool MsgPhoneWnd::event(QEvent *event)
{
    if (event->type() == QEvent::WinIdChange)
        KXPopupShadow{}.attach(m_shadow, this);
    return QFrame::event(event);
}
