/*
 * Configures the shared notice tree for payment notices and makes their cards.
 */
#include "business/messages/DAKMsgView.h"

#include "business/messages/DAKMsgItemWidget.h"

DAKMsgView::DAKMsgView(QWidget *parent)
    : NoticeTreeView({500, QStringLiteral("收付款消息"), QSize(627, 522), QStringLiteral("treeDAKMsg"), false}, parent)
{
    setObjectName(QStringLiteral("DAKMsgView"));
}

DAKMsgView::~DAKMsgView() = default;

QWidget *DAKMsgView::createCard(const PushMessage &notice)
{
    // Made without a parent, so the caller has to take the card over.
    return new DAKMsgItemWidget(notice);
}
