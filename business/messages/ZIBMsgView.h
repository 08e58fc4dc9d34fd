#pragma once

#include "business/messages/NoticeTreeView.h"

// The message-centre view of the notices of the fifth service family.
class ZIBMsgView : public NoticeTreeView
{
    Q_OBJECT
public:
    explicit ZIBMsgView(QWidget *parent = nullptr);
    ~ZIBMsgView() override;

protected:
    QWidget *createCard(const PushMessage &notice) override;
};
