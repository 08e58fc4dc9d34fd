#pragma once

#include "business/chat/CChatViewBase.h"
#include "business/services/PushMessage.h"

#include <functional>
#include <memory>

class ChatPageCalls;
class ChatSession;
class MsgChatActions;
class MsgChatTitleBar;
class MsgChatTransfer;
class QWidget;

// Waits of the session chat page that tests shorten; the defaults are the
// product's.
struct MsgChatViewWaits
{
    // For a service staff member to be in the room, beyond the longest the
    // API request for him may take.
    int staffRequestSecs = 30;
    int transferPauseMs = 200; // before the chat opened for a transfer is removed
};

// The chat page of one conversation of the business chat. Adds to the base
// what depends on the kind of session: the title line and the title menu of
// business actions (MsgChatTitleBar, MsgChatActions), the first loading, the
// join prompt after a room error, push notices of the session's
// organisation, sensitive-word prompts, the service-staff request before a
// customer's first message, the pinned state and the transfer of the
// conversation (MsgChatTransfer).
//
// GUI thread only. The session is looked up by id for every operation and
// nothing happens once it is gone. Windows of other areas are opened through
// SessionPageWindows.
class CMsgChatView : public CChatViewBase
{
    Q_OBJECT
public:
    CMsgChatView(QWidget *parent, QString sessionId);
    ~CMsgChatView() override;

    void updateStickState(bool stuck);
    // The title-menu buttons from left to right, by their names.
    QStringList titleMenuNames() const;

    static void setWaits(const MsgChatViewWaits &waits);
    static MsgChatViewWaits waits();

signals:
    void closeSession(const QString &sessionId);
    void sgChatStick(bool bStick);

public slots:
    void on_pushButtonPurchase_clicked(bool);
    void on_pushButtonQuote_clicked(bool);
    void on_pushButtonTransferOrder_clicked(bool);
    void on_pushButtonComplain_clicked(bool);
    void on_pushButtonOrganDetail_clicked(bool);
    void on_pushButtonHistoryBusiness_clicked(bool) {}
    void on_pushButtonGroupChat_clicked(bool);
    void on_pushButtonChatMember_clicked(bool);
    void on_pushButtonEditTitle_clicked(bool);
    void on_pushButtonChatStick_clicked(bool);
    void on_pushButtonExitChat_clicked(bool);
    void onInitCompleted(ChatSession *session) override; // looks the session up itself
    void onMessageEvent(uint type, KXEventMessage msg) override;
    void onPushMessage(PushMessage push);
    void onCloseSession(const QString &sessionId);
    void onChatStick(bool bStick);
    void onAddIndoorStaff();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Opened again after its history read failed: it reads again.
    void showEvent(QShowEvent *event) override;
    void initSessionTitle() override;
    void initSession() override;
    void sendMessage(KXMessage message) override;

private:
    // The room's newest messages from the server, once per run; a read that
    // fails says so above the transcript, whose link reads again.
    void loadHistory();
    void onTitleButton(int button);
    void showJoinPrompt(ChatSession *session);
    void sendSensitiveNotices(const KXMessage &message);
    // Never waits: then runs later on the GUI thread with the staff notice's text.
    void requestStaff(ChatSession *session, std::function<void(const QString &notice)> then);

    MsgChatTitleBar *m_titleBar;
    std::unique_ptr<ChatPageCalls> m_calls;
    std::unique_ptr<MsgChatActions> m_actions;
    std::unique_ptr<MsgChatTransfer> m_transfer;
    bool m_bRequestingStaff = false;
    QList<std::shared_ptr<KXMessage>> m_pushNotices; // shown, never stored
};
