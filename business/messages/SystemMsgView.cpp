/*
 * Shows system notices as a tree of cards and takes in only live messages whose notice type is its
 * own.
 */
#include "business/messages/SystemMsgView.h"

#include "business/messages/SystemMsgItemWidget.h"

SystemMsgView::SystemMsgView(QWidget *parent)
    : NoticeTreeView({300, QStringLiteral("系统消息"), QSize(540, 500), QStringLiteral("treeSystemMsg"), true}, parent)
{
    setObjectName(QStringLiteral("SystemMsgView"));
}

SystemMsgView::~SystemMsgView() = default;

QWidget *SystemMsgView::createCard(const PushMessage &notice)
{
    return new SystemMsgItemWidget(notice);
}

void SystemMsgView::on_PushMessage(PushMessage pushMsg)
{
    if (pushMsg.noticeType != noticeType())
        return;
    // Runs before the add, so the new card is not among those compared.
    removeDistinctItems(pushMsg);
    addMsgItem(pushMsg);
}
