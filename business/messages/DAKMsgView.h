#pragma once

#include "business/messages/NoticeTreeView.h"

// The message-centre view of the payment notices; their cards never change size.
class DAKMsgView : public NoticeTreeView
{
    Q_OBJECT
public:
    explicit DAKMsgView(QWidget *parent = nullptr);
    ~DAKMsgView() override;

protected:
    QWidget *createCard(const PushMessage &notice) override;
};
