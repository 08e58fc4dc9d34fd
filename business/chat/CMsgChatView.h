#pragma once

#include "business/chat/CChatViewBase.h"
#include "business/services/PushMessage.h"

#include <QSet>

#include <functional>
#include <memory>

class ChatSession;
class KXUser;
class QIconMenuButton;
class QWidget;

// Waits of the session chat page that tests shorten; the defaults are the
// product's.
struct MsgChatViewWaits
{
    int staffRequestSecs = 30; // for a service staff member to be assigned
    int transferPauseMs = 200; // before the chat opened for a transfer is removed
};

// The chat page of one conversation of the business chat. Adds to the base
// what depends on the kind of session: the title line and the title menu of
// business actions, the first loading, the join prompt after a room error,
// push notices of the session's organisation, sensitive-word prompts, the
// service-staff request before a customer's first message, the pinned state
// and the transfer of the conversation.
//
// GUI thread only. The session is looked up by id for every operation and
// nothing happens once it is gone. Windows of other areas are opened through
// SessionPageWindows.
class CMsgChatView : public CChatViewBase
{
    Q_OBJECT
public:
    // Title-menu buttons, as flags of addTitleMenuButtons().
    enum TitleButton {
        BtnQuote = 0x1,
        BtnTransferOrder = 0x2,
        BtnComplain = 0x4,
        BtnExitChat = 0x8,
        BtnGroupChat = 0x10,
        BtnEditTitle = 0x20,
        BtnChatMember = 0x40,
        BtnChatStick = 0x80,
        BtnOrganDetail = 0x100,
        BtnPurchase = 0x400,
    };

    CMsgChatView(QWidget *parent, QString sessionId);
    ~CMsgChatView() override;

    void updateStickState(bool stuck);
    void addTitleMenuButtons(int flags);
    void clearTitleMenu();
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
    void onInitCompleted(void *session) override; // looks the session up itself
    void onMessageEvent(uint type, KXEventMessage msg) override;
    void onPushMessage(PushMessage push);
    void onCloseSession(const QString &sessionId);
    void onChatStick(bool bStick);
    void onAddIndoorStaff();
    void on_apiGetInquiryInfo_finished(void *resp);
    void onQuote(const QString &inqId);
    void onQuote();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void initSessionTitle() override;
    void initSession() override;
    void sendMessage(KXMessage message) override;

private:
    void showJoinPrompt(ChatSession *session);
    void sendSensitiveNotices(const KXMessage &message);
    // Runs the staff request on the pool and waits for it; the notice to
    // send, empty when none.
    // Never waits: then runs later on the GUI thread with the staff notice's text.
    void requestStaff(ChatSession *session, std::function<void(const QString &notice)> then);
    // A user the context knows; one the context lacks is fetched in the
    // background once, and its arrival rebuilds the title.
    KXUser *knownUser(const QString &buid);
    // Runs a blocking server call on the pool, then, on the GUI thread and
    // only while this page is open, then. Never waits; false (nothing runs)
    // while another call of this page is out.
    bool callOffWindowThread(std::function<void()> call, std::function<void()> then = {});
    void openTab(const QString &code, const QVariantMap &params);
    void postBusinessScript(const QString &script);
    void transferByServer(int mode, const QString &target, int groupId);
    void transferRecord(const QString &target, const QString &buid, const QString &unionId,
                        const QStringList &messageIds, bool toOrganStaff);
    // Touches no page: runs once the join has been answered.
    static void sendTransferRecord(const QString &roomId, const QString &chatId, const QString &target,
                                   const QStringList &messageIds, bool toOrganStaff);
    QIconMenuButton *makeTitleButton(const QString &name, const QString &tip, int width);

    bool m_bRequestingStaff = false;
    bool m_bStick = false;
    bool m_bCalling = false;
    QWidget *m_pDetailsPage = nullptr;
    QWidget *m_pQuoteWnd = nullptr;
    QIconMenuButton *m_pBtnPurchase = nullptr;
    QIconMenuButton *m_pBtnQuote = nullptr;
    QIconMenuButton *m_pBtnTransferOrder = nullptr;
    QIconMenuButton *m_pBtnComplain = nullptr;
    QIconMenuButton *m_pBtnOrganDetail = nullptr;
    QIconMenuButton *m_pBtnGroupChat = nullptr;
    QIconMenuButton *m_pBtnChatMember = nullptr;
    QIconMenuButton *m_pBtnEditTitle = nullptr;
    QIconMenuButton *m_pBtnChatStick = nullptr;
    QIconMenuButton *m_pBtnExitChat = nullptr;
    QSet<QString> m_requestedUsers;
    QList<std::shared_ptr<KXMessage>> m_pushNotices; // shown, never stored
};
