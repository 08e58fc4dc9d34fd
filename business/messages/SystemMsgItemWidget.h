#pragma once

#include "business/messages/NoticeFoldCard.h"

// The card of a system notice. A store-management invitation ("11001")
// offers "同意" and "拒绝": the answer is sent to the server in the
// background (both buttons off meanwhile) and, once the server has accepted
// it, shown on a disabled button and recorded as "Handled" on the stored
// notice, so that a card made later starts answered. A refused or
// unanswered call leaves both buttons as they were and is told once.
class SystemMsgItemWidget : public NoticeFoldCard
{
    Q_OBJECT
public:
    explicit SystemMsgItemWidget(const PushMessage &message, QWidget *parent = nullptr);
    ~SystemMsgItemWidget() override;

    QPushButton *pushButtonAgree() const { return m_agree; }
    QPushButton *pushButtonRefuse() const { return m_refuse; }

protected slots:
    void OnPushButtonRefuseClicked();
    void OnPushButtonAgreeClicked();

protected:
    int foldWidth() const override;

private:
    void setPushMessage();
    int handled() const; // "Handled" of the stored notice; 0 without one
    bool isInvitation() const;
    // Sends the answer and, when the server accepted it, records and shows it.
    void answer(bool agreed);
    void onAnswered(bool agreed); // what the card shows once the server took the answer
    void showAnswer(bool agreed);

    QPushButton *m_refuse = nullptr;
    QPushButton *m_agree = nullptr;
};
