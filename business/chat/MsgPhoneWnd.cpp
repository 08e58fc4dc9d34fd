#include "business/chat/MsgPhoneWnd.h"

#include "business/api/ApiService.h"
#include "business/api/ApiResponse.h"
#include "business/services/ReadAnswer.h"
#include "business/widgets/KXPopupShadow.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

namespace MsgPhoneWndLocal {

constexpr int kWidth = 120;
constexpr int kHeight = 40;

} // namespace MsgPhoneWndLocal

MsgPhoneWnd::MsgPhoneWnd(QWidget *parent)
    : QFrame(parent)
{
    setFixedSize(MsgPhoneWndLocal::kWidth, MsgPhoneWndLocal::kHeight);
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
    // A number given now wins over any fetch still out.
    m_generation.invalidate();
    showPhone(phone);
}

void MsgPhoneWnd::showPhone(const QString &phone)
{
    using namespace MsgPhoneWndLocal;
    m_label->setText(phone);
    // A number with an area code is wider than the pop-up's 100 pixels of
    // text: it widens about its centre, where the chat page placed it.
    ensurePolished();
    m_label->ensurePolished();
    const QMargins margins = layout()->contentsMargins();
    const int needed =
        m_label->fontMetrics().horizontalAdvance(phone) + margins.left() + margins.right() + 2 * frameWidth();
    const int width = qMax(kWidth, needed);
    if (width == this->width())
        return;
    const int centre = x() + this->width() / 2;
    setFixedSize(width, kHeight);
    move(centre - width / 2, y());
}

QString MsgPhoneWnd::phone() const
{
    return m_label->text();
}

void MsgPhoneWnd::loadTradeUserPhone(int userId)
{
    load([userId](ApiResponse<QString> *reply) {
        ApiService::instance()->getTradeUserPhone(QString::number(userId), reply);
    });
}

void MsgPhoneWnd::loadUnionServicePhone(int groupId)
{
    load([groupId](ApiResponse<QString> *reply) {
        ApiService::instance()->getUnionServicePhone(QString::number(groupId), reply);
    });
}

void MsgPhoneWnd::load(std::function<void(ApiResponse<QString> *reply)> call)
{
    // Only the latest fetch changes the label: an older reply that arrives
    // later is stale. A fetch that fails says so in place of the number.
    ReadAnswer::inPlace(this,
                        [this](const WriteVerdict &verdict) {
                            showPhone(ReadAnswer::failureText(QStringLiteral("电话"), verdict));
                        })
            .about(m_generation.next())
            .fetch(
                    [call] {
                        ApiResponse<QString> reply;
                        call(&reply);
                        return reply;
                    },
                    [this](const ApiResponse<QString> &reply) { showPhone(reply.getBody()); });
}

bool MsgPhoneWnd::event(QEvent *event)
{
    if (event->type() == QEvent::WinIdChange)
        KXPopupShadow{}.attach(m_shadow, this);
    return QFrame::event(event);
}
