/*
 * Supplies the card type for a tree of notices and leaves taking them in and listing them to
 * NoticeTreeView.
 */
#include "business/messages/ZIBMsgView.h"

#include "business/messages/ZIBMsgItemWidget.h"

ZIBMsgView::ZIBMsgView(QWidget *parent)
    : NoticeTreeView({600, QStringLiteral("ZIB消息"), QSize(540, 500), QStringLiteral("treeZIBMsg"), true}, parent)
{
    setObjectName(QStringLiteral("ZIBMsgView"));
}

ZIBMsgView::~ZIBMsgView() = default;

QWidget *ZIBMsgView::createCard(const PushMessage &notice)
{
    return new ZIBMsgItemWidget(notice);
}
