#include "business/chat/CListItemWidgetData.h"

#include "business/chat/CChatListBase.h"
#include "business/context/DataContext.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/SessionOperations.h"
#include "business/conversation/SessionTexts.h"
#include "business/people/CFriendsImpl.h"
#include "business/services/PushMessage.h"
#include "platform/core/KXMessage.h"
#include "ui/CKXListItem.h"

#include <QFileInfo>

namespace {

struct PushLook
{
    int noticeType;
    const char *avatar;
    const char *title;
};

const PushLook kPushLooks[] = {
    {500, ":/Resources/msgpage/dakmsg.png", "收付款消息"},
    {600, ":/Resources/msgpage/zibmsg.png", "Zibora消息"},
    {300, ":/Resources/msgpage/systemmsg.png", "系统消息"},
    {100, ":/Resources/msgpage/dealMsg.png", "交易提醒"},
    {200, ":/Resources/msgpage/unionmsg.png", "生意群消息"},
};

const PushLook *pushLook(int noticeType)
{
    for (const PushLook &look : kPushLooks) {
        if (look.noticeType == noticeType)
            return &look;
    }
    return nullptr;
}

ChatSession *sessionOf(CKXListItem *item)
{
    return item ? ChatSession::getSession(item->getSessionID()) : nullptr;
}

bool isStickOrganRow(CKXListItem *item)
{
    return item && item->getItemType() == CChatListBase::ItemStickOrgan;
}

} // namespace

QString CListItemWidgetData::pushAvatar(int noticeType)
{
    const PushLook *look = pushLook(noticeType);
    return look ? QString::fromUtf8(look->avatar) : QString();
}

QString CListItemWidgetData::pushTitle(int noticeType)
{
    const PushLook *look = pushLook(noticeType);
    return look ? QString::fromUtf8(look->title) : QString();
}

QString CListItemWidgetData::getAvatar(CKXListItem *item)
{
    if (isStickOrganRow(item)) {
        const QString logo = CFriendsImpl::instance()->getImgName(
                TRV_IMG_ORGAN, QString::number(DataContext::getStickOrgan().organ.id), QString());
        return QFileInfo::exists(logo) ? logo : QStringLiteral(":/Resources/organization_smalldefaultavater.png");
    }
    ChatSession *session = sessionOf(item);
    if (!session)
        return QString();
    if (session->busiType() == SessionPush && pushLook(session->subType()))
        return pushAvatar(session->subType());
    const QFileInfo avatar(session->avatar());
    if (session->avatar().isEmpty() || !avatar.exists() || avatar.size() == 0)
        return QStringLiteral(":/Resources/person_smalldefaultavater.png");
    return session->avatar();
}

QString CListItemWidgetData::getTitle(CKXListItem *item)
{
    if (isStickOrganRow(item))
        return DataContext::getStickOrgan().organ.organAbbr;
    ChatSession *session = sessionOf(item);
    if (!session)
        return QString();
    if (session->busiType() == SessionPush && pushLook(session->subType()))
        return pushTitle(session->subType());
    return session->showTitle();
}

QString CListItemWidgetData::getSubTitle(CKXListItem *)
{
    return QString();
}

QString CListItemWidgetData::getLastMessage(CKXListItem *item)
{
    ChatSession *session = sessionOf(item);
    if (!session)
        return QString();
    const QString stored = session->lastMsgDesc();
    if (!stored.isEmpty())
        return stored;
    if (session->busiType() == SessionPush) {
        PushMessage notice;
        if (KXMessage *last = session->getLastMessage()) {
            notice.loadMap(last->getExtendParam(QStringLiteral("msg_map"), QStringLiteral("business")).toMap());
        } else {
            const QList<PushMessage> notices = getPushMessages(session->subType());
            if (!notices.isEmpty())
                notice = notices.last();
        }
        return notice.content;
    }
    return SessionTexts::getLastMessageDesc(session->getID());
}

QString CListItemWidgetData::getUnionName(CKXListItem *item)
{
    ChatSession *session = sessionOf(item);
    return session ? session->unionName() : QString();
}

QString CListItemWidgetData::getTime(CKXListItem *item)
{
    return item ? SessionTexts::getLastTimeDesc(item->getSessionID()) : QString();
}

int CListItemWidgetData::getUnreadCount(CKXListItem *item)
{
    ChatSession *session = sessionOf(item);
    return session ? int(session->getInc()) : 0;
}
