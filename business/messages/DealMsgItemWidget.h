#pragma once

#include "business/services/PushMessage.h"
#include "support/kx_base/LaterAnswer.h"

#include <QWidget>

#include <functional>

class QFrame;
class QIconPushButton;
class QLabel;
class QPushButton;

// The card of a trade reminder. The trade-reminder view lends a few cards to
// its visible rows and fills one with setPushMessage() each time it is bound
// to a row, so every call sets everything the card shows: the time, title
// and content, and which of the six actions (detail, buyer's and seller's
// phone, chat record, join the trade's room, complain) the reminder offers.
//
// Joining asks the server in the background, the join button off until it
// is done: a member enters the room, anyone else is asked through the apply
// prompt whether to apply. What the answers show (the prompt, the outcome,
// the button on again) belongs to the reminder the join was asked for: once
// the card is bound to another reminder they show nothing, and the new
// binding starts with the button on. GUI thread.
class DealMsgItemWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DealMsgItemWidget(QWidget *parent = nullptr);
    ~DealMsgItemWidget() override;

    void setPushMessage(const PushMessage &message);
    PushMessage pushMessage() const { return m_message; }

    // Asks whether to apply to join a room (alreadyApplied: an application
    // is pending) and returns true to send the application. The client
    // installs the apply-to-join dialog; without a prompt nothing is sent.
    using ApplyPrompt = std::function<bool(QWidget *parent, bool alreadyApplied)>;
    static void setApplyPrompt(ApplyPrompt prompt);

    QLabel *labelTime() const { return m_time; }
    QLabel *labelTitle() const { return m_title; }
    QLabel *labelContent() const { return m_content; }
    QFrame *line() const { return m_line; }
    QPushButton *pushButtonDetail() const { return m_detail; }
    QPushButton *pushButtonBuyer() const;
    QPushButton *pushButtonSeller() const;
    QPushButton *pushButtonMsgRecord() const { return m_record; }
    QPushButton *pushButtonJoin() const { return m_join; }
    QPushButton *pushButtonComplain() const { return m_complain; }
    QPushButton *pushButtonClose() const { return m_close; }

signals:
    void sgClose(QWidget *card);

private slots:
    void onPushButtonBuyerClicked();
    void onPushButtonSellerClicked();
    void onPushButtonDetailClicked();
    void onPushButtonMsgRecordClicked();
    void onPushButtonJoinClicked();
    void onPushButtonComplainClicked();
    void onPushButtonCloseClicked();

private:
    void setupForm();
    void initWidget();
    void setDetailVisible(bool visible);
    void setBuyerVisible(bool visible);
    void setSellerVisible(bool visible);
    void setRoomVisible(bool visible);
    void setComplainVisible(bool visible);
    // No administrator of the own organisation; bound: the binding's check.
    void applyToJoin(const QString &roomId, const std::function<bool()> &bound);
    void setLabelTexts(const QStringList &texts);
    void showPhone(const QString &caption, const QString &userKey);

    PushMessage m_message;
    bool m_bApplied = false;
    AnswerGeneration m_binding; // one per setPushMessage
    QLabel *m_time = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_tag = nullptr;
    QLabel *m_content = nullptr;
    QFrame *m_line = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_detail = nullptr;
    QIconPushButton *m_buyer = nullptr;
    QIconPushButton *m_seller = nullptr;
    QPushButton *m_record = nullptr;
    QPushButton *m_join = nullptr;
    QPushButton *m_complain = nullptr;
};
