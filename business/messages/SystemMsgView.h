#pragma once

#include "business/messages/NoticeTreeView.h"

// The message-centre view of the system notices. A notice whose "distinct"
// equals that of shown cards replaces them (their stored notices are marked
// deleted), in the history as well as live.
class SystemMsgView : public NoticeTreeView
{
    Q_OBJECT
public:
    explicit SystemMsgView(QWidget *parent = nullptr);
    ~SystemMsgView() override;

public slots:
    void on_PushMessage(PushMessage pushMsg) override;

protected:
    QWidget *createCard(const PushMessage &notice) override;
};
