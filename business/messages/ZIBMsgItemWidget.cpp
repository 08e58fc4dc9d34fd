/*
 * Fills a folding notice card, shortening the text to the room that a detail link leaves, if there
 * is one.
 */
#include "business/messages/ZIBMsgItemWidget.h"

#include "business/messages/NoticeActions.h"
#include "business/messages/NoticeCardSupport.h"
#include "ui/KXUiUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

ZIBMsgItemWidget::ZIBMsgItemWidget(const PushMessage &message, QWidget *parent)
    : NoticeFoldCard(message, linkDetail(QStringLiteral("查看详情>>"), 80), parent)
{
    setObjectName(QStringLiteral("ZIBMsgItemWidget"));
    buttonRow()->setSpacing(0);
    setPushMessage();
}

ZIBMsgItemWidget::~ZIBMsgItemWidget() = default;

void ZIBMsgItemWidget::setPushMessage()
{
    downloadNoticeIcon(m_notice);
    QString shown;
    if (hasNoticeDetail(m_notice)) {
        shown = showShortened(380, 320);
        setDetailVisible(true);
        labelContent()->setToolTip(PlainToolTip(m_notice.content));
    } else {
        shown = showShortened(400, 400);
    }
    setLabelTexts(shown);
}

int ZIBMsgItemWidget::foldWidth() const
{
    // Keeps the widths of setPushMessage(): 320 beside the link, 400 without it. isHidden() goes
    // by the link's own flag, so it answers rightly before the card is on screen.
    return pushButtonDetail()->isHidden() ? 400 : 320;
}
