/*
 * Fills the card once, during construction: the base class takes the notice, then setPushMessage()
 * derives the detail button, the shortened text and the tool tip from it.
 */
#include "business/messages/DAKMsgItemWidget.h"

#include "business/messages/NoticeActions.h"
#include "business/messages/NoticeCardSupport.h"
#include "ui/KXUiUtils.h"

#include <QLabel>
#include <QPushButton>

DAKMsgItemWidget::DAKMsgItemWidget(const PushMessage &message, QWidget *parent)
    : NoticeCardBase(message, false, outlinedDetail(QStringLiteral("查看"), 50), parent)
{
    setObjectName(QStringLiteral("DAKMsgItemWidget"));
    setPushMessage();
}

DAKMsgItemWidget::~DAKMsgItemWidget() = default;

void DAKMsgItemWidget::setPushMessage()
{
    const bool detail = hasNoticeDetail(m_notice);
    setDetailVisible(detail);
    // The smaller limit leaves room for the detail button beside the text.
    const QString shown = NoticeCardSupport::elided(m_notice.content, detail ? 450 : 500);
    if (NoticeCardSupport::isElided(shown))
        labelContent()->setToolTip(PlainToolTip(m_notice.content));
    setLabelTexts(shown);
}
