#pragma once

#include "business/messages/NoticeCardBase.h"

// The card of a payment notice: one line of content at a fixed height of
// 60 px, the whole content as tool tip when it was shortened, and "查看"
// when the notice has a detail page. It never changes its size.
class DAKMsgItemWidget : public NoticeCardBase
{
    Q_OBJECT
public:
    explicit DAKMsgItemWidget(const PushMessage &message, QWidget *parent = nullptr);
    ~DAKMsgItemWidget() override;

private:
    void setPushMessage();
};
