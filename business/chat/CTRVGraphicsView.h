#pragma once

#include "business/conversation/ForwardTarget.h"
#include "platform/core/KXFileInfo.h"
#include "platform/services/KxMp3Player.h"
#include "ui/CKXChatView.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class ChatMessage;
class ChatSession;
class FileMessage;
class KXMessage;
class MsgReadUserWnd;

// The transcript of one conversation: bound to a session (by id, or by a
// session object, which then wins), it adds the item of each message at
// most once, loads by page of 50, by time window, by keyword and by count,
// keeps voice and transfer states of its messages up to date and offers the
// item context menu. Every view hears the transfer events of the whole
// client and acts only on messages of its own session. GUI thread only;
// messages belong to the context, the view keeps pointers.
class CTRVGraphicsView : public CKXChatView
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 50;
    static constexpr int kAllTypes = 17; // type filter: every message type

    explicit CTRVGraphicsView(QWidget *parent);
    ~CTRVGraphicsView() override;

    // Binds the view to the session and shows its messages of the type in
    // time order: those not shown yet are added. When one of them is older
    // than a message already shown (a page of history that arrived later),
    // the transcript is drawn again in order, what it shows besides the
    // session's messages (notices shown only) placed by their time. Returns
    // how many were added.
    int loadSessionMessages(const QString &sessionId, int type);
    // position as CKXChatView::addItem: 0 at the bottom, 1 at the top.
    void addMessageItem(KXMessage *message, int position);
    bool updateMessageItem(KXMessage *message); // false: the message is not shown

    void loadMessagePage(int start, int type);
    int nextPageStart();
    int prevPageStart();
    int pageStart();
    int lastPageStart();
    // Seconds strictly between the bounds; *count gets the number added.
    void loadMessagesByTime(uint fromSeconds, uint toSeconds, int type, int *count);
    void searchMessages(QString keyword, int *count); // text messages, case-sensitive
    int lastMessages(int n, int type);                 // the newest n, oldest first

    void setShowAllMessages(ChatSession *session); // not owned
    void setItemsUnread(bool unread);
    QStringList selectedItems();
    void clearMessages(); // keeps the page start and the binding
    void setServerHistoryEnabled(bool on);
    ChatMessage *findMessage(const QString &messageId);

    // Selection mode: bubbles (cards only with includeCards) show their
    // check box; leaving it unchecks every bubble.
    void setMultiSelect(bool on, bool includeCards) override;
    bool isSelectMode() const { return m_selectMode; }
    KXMessage *playingMessage() const { return m_playingMessage; }
    void setPlayingMessage(KXMessage *message) { m_playingMessage = message; }

signals:
    void OnPayRollMsgClicked(QString msgid);
    void seachMessageComplete(int msgCount);
    void sgChatStick(bool stick);

public slots:
    void on_customContextMenuRequested(const QPoint &pos);
    void OnMediaStatusChanged(MediaStatus status);
    void onUploadProgress(const KXFileInfo &file, uint progress);
    void onUploadFinished(const KXFileInfo &file, uint ret);
    void onDownloadProgress(const KXFileInfo &file, uint progress);
    void onDownloadFinished(const KXFileInfo &file, uint ret);
    ChatSession *getCurSession();

protected:
    void wheelEvent(QWheelEvent *event) override;
    // What a click on an item area, a menu command or a bubble's failure
    // timer asks for: open the sender's chat, open, download, view, play or
    // save files, send again, collect, forward, contact a card's user, open
    // a packed record, show who read a message, use a notice's link; other
    // ids open the business page of a card. A message no longer in the
    // session is left alone.
    void OnItemNotify(int id, CKXChatViewItem *item) override;

    // What the actions ask of the user and the desktop; replaced in tests.
    // Forward targets: false when none were confirmed (no picker yet).
    virtual bool chooseForwardTargets(QList<ForwardTarget> &targets);
    // The save-as path; empty when the user cancelled.
    virtual QString chooseSaveAsPath(const QString &proposed, const QString &filter);
    virtual void showInformation(const QString &title, const QString &text);
    // Through the client's file opener: files of its own trees, never a
    // program; chosenByUser also opens a file the user picked in the client
    // (one they sent) where it lies.
    virtual void openLocalFile(const QString &path, bool chosenByUser);
    virtual void showImages(const QList<FileMessage *> &pictures, int index);

private:
    void setChatTheme();
    QList<KXMessage *> sortedMessages();
    KXMessage *transferMessage(const KXFileInfo &file);

    void openSenderChat(KXMessage *message);
    void openFile(KXMessage *message);
    void openFileMessage(KXMessage *message);
    void showSessionImages(KXMessage *message);
    void playAudioMessage(KXMessage *message);
    void sendAgain(CKXChatViewItem *item, KXMessage *message);
    void sendingTimedOut(KXMessage *message);
    void collectMessage(KXMessage *message);
    void forwardMessage(KXMessage *message);
    void contactCardUser(KXMessage *message);
    void openPackMessage(KXMessage *message);
    void saveMessageFileAs(KXMessage *message);
    void showReadMembers(CKXChatViewItem *item, KXMessage *message);
    // Asks the server without waiting; the user hears the answer, and the
    // link goes after a success, when it arrives.
    void applyJoinRoom(KXMessage *message, int eventId);
    bool agreeJoinRoom(KXMessage *message);
    bool joinRoomDirectly(KXMessage *message);
    // The answer to a notice link's request: the link's area goes on yes.
    std::function<void(bool)> linkAnswer(const QString &messageId, int eventId);
    bool stickRoomFromNotice(KXMessage *message);

    QString m_sessionId;
    KXMessage *m_playingMessage;
    KxMp3Player *m_player;
    int m_pageStart;
    ChatSession *m_session;
    QMap<QString, CKXChatViewItem *> m_shownItems;
    // The message each shown item reads; the session keeps its messages
    // alive, and a notice shown only outlives the view's items.
    QHash<QString, KXMessage *> m_shownMessages;
    bool m_selectMode;
    bool m_historyLoading;
    bool m_serverHistory;
    MsgReadUserWnd *m_readMembersWnd = nullptr; // made on first use, owned
};
