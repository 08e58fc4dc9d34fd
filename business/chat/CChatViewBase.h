#pragma once

#include "business/chat/ChatPageForm.h"
#include "business/conversation/ForwardTarget.h"
#include "business/conversation/MessageSender.h"
#include "platform/core/KXEventMessage.h"
#include "platform/core/KXFileInfo.h"
#include "platform/core/KXMessage.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class ChatBanners;
class ChatSession;
class CKXRichEdit;
class CMsgExpression;
class CScreenshotOption;
class CTRVGraphicsView;
class MsgPhoneWnd;
class QuickReplyItemWidget;

// The chat page of one conversation: title labels, the transcript, the send
// area with its tool buttons and input box, a selection bar in place of the
// send area, a detail panel and a slot for the member panel. It composes
// messages and sends them through sendMessage(), shows the connection and
// question banners over the transcript and follows the platform's events
// for its session. The session chat page derives from it and fills in the
// title, the start-up loading and extra send steps.
//
// GUI thread only. File-like messages wait for their upload in
// ChatPendingUploads, not in the page, so closing the page loses none.
class CChatViewBase : public QWidget
{
    Q_OBJECT
public:
    // A file above this size (bytes) is refused; this size itself is sent.
    static constexpr qint64 kMaxFileSize = MessageSender::kMaxFileSize;

    CChatViewBase(QWidget *parent, QString sessionId);
    ~CChatViewBase() override;

    QString sessionId() const { return m_sessionId; }
    // The conversation as its title names it ("会话“主题房间”"): a failure
    // told once the page is no longer shown names it (WriteAnswer::named).
    QString subjectName() const;
    void hideSendArea();
    void setEditFocus();
    // Shows the session's messages, the stored ones loaded first; later
    // calls add what is missing, in time order.
    void loadMessages();

    void sendFile(const QString &path);
    // Sends a picture as the picture button does once the file is chosen.
    void sendPicture(const QString &path);

    void showNetTip(int state, const QString &text, int msec);
    void showNetBreakTip(); // may process pending events for up to 1 s
    // What an attempt to send while not connected tells: nothing went out
    // and the input keeps what was typed. The same wait as above.
    void showNotSentTip();
    void showNetConnectedTip();
    void hideNetTip();
    // "是" calls the slot onAddIndoorStaff() when the page has one.
    void showChatTip(const QString &title, const QString &text);
    void showRiskTip(const QString &title, const QString &text, int msec);

    // Fills the phone pop-up with the number that fits the session's kind.
    void updatePhoneWnd(const QString &sessionId);

    // True when the platform has an IM account service and it is active.
    static bool isImConnected();

signals:
    void sgFocusIn();

public slots:
    void onScreenshotHideWindow(bool hide);
    virtual void onDetailExpend(bool expend);
    void on_pushButtonEmotion_clicked(bool);
    void on_pushButtonCap_clicked(bool);
    void on_pushButtonCapOption_clicked(bool);
    void on_pushButtonPic_clicked(bool);
    void on_pushButtonFile_clicked(bool);
    void on_pushButtonPhone_clicked(bool);
    void on_pushButtonMsgRecord_clicked(bool);
    void on_pushButtonApplyStick_clicked(bool);
    void on_pushButtonSendMsg_clicked();
    void onExpressionSelected(int nExpressionIndex);
    virtual void onInitCompleted(ChatSession *session); // null when the session is gone
    virtual void onMessageEvent(uint type, KXEventMessage msg);
    void OnDownloadFinished(const KXFileInfo &file, uint ret);
    void OnSendQuickReply(QString text);
    // Quick replies of service staff: each counts one use since login. The
    // first sends the reply's text, the second puts it into the input box.
    void OnSendQuickReply(int id);
    void OnSelQuickReply(int id);
    void on_pushButtonQuickReply_clicked(bool);
    void onSelectItem();
    void onCloseSelectItem();
    void onTransferMsg();
    void onCollectMsg();
    void onSaveMsg();
    void sendFiles(const QStringList &fileList);

protected:
    virtual void initSessionTitle() {}
    virtual void initSession() {}
    // Gives the message its id, sender and status, then stores it in the
    // context (which shows it) and sends it; a file-like message is sent
    // only once its upload has succeeded (see MessageSender).
    virtual void sendMessage(KXMessage message);
    // Called by sendMessage after id, sender and status are set.
    virtual void beforeSendMessage(KXMessage &message) { Q_UNUSED(message) }
    virtual void setTitleLabels(const QStringList &labels, const QString &groupName);
    // Asks the user for forward targets; false when none were confirmed.
    // The target dialog comes with the session page; until then nobody is asked.
    virtual bool chooseForwardTargets(QList<ForwardTarget> &targets);
    // Runs the collect dialog for the chosen messages.
    virtual void collectMessages(const QStringList &messageIds);
    virtual QString chooseSaveFolder(); // empty: cancelled

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    CTRVGraphicsView *chatView() const { return ui.graphicsViewChat; }
    const ChatPageForm &form() const { return ui; }
    CKXRichEdit *sendEdit() const { return ui.textEditSendMsg; }
    const MessageSender &sender() const { return m_sender; }

private:
    void sendText(const QString &text);
    QPoint sendAreaTopLeft() const; // on the screen
    void showNotice(const QString &title, const QString &text);
    // Shows the quick-reply row while the input is a backslash followed by a
    // reply's code, in a service conversation of a service-staff user.
    void updateQuickReplyRow();
    QString useQuickReply(int id); // counts the use; the reply's text, empty when unknown

    CMsgExpression *m_expressionWnd = nullptr;
    CScreenshotOption *m_screenshotOption = nullptr;
    MsgPhoneWnd *m_phoneWnd = nullptr;
    QuickReplyItemWidget *m_quickReplyRow = nullptr;
    bool m_hideOnCapture = false;

    QString m_sessionId;
    MessageSender m_sender;
    bool m_messagesLoaded = false;
    bool m_wasConnected = false;

    std::unique_ptr<ChatBanners> m_banners;

    ChatPageForm ui;
};
