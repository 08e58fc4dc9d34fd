#pragma once

#include "business/messages/NoticeFoldCard.h"

// The card of a notice of the fifth service family: the system card's shape
// without answer buttons; its detail link opens the family's page.
class ZIBMsgItemWidget : public NoticeFoldCard
{
    Q_OBJECT
public:
    explicit ZIBMsgItemWidget(const PushMessage &message, QWidget *parent = nullptr);
    ~ZIBMsgItemWidget() override;

protected:
    int foldWidth() const override;

private:
    void setPushMessage();
};
