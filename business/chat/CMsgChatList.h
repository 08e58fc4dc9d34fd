#pragma once

#include "business/chat/CChatListBase.h"
#include "business/chat/SessionDetailQueue.h"
#include "business/services/PushMessage.h"

#include <QList>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

template<typename T>
class ApiResponse;
class CListItemWidgetData;
class CReadFailedLine;
class ChatSession;
struct ServiceOrganInfo;

// Waits that tests shorten; the defaults are the product's.
struct MsgChatListSettings
{
    int detailDelayMs = 1000;  // after scrolling stops, details of the visible rows load
    int detailBatch = 15;      // sessions whose details load at once (at load, per scroll)
};

// The message page's conversation list: which sessions are listed (stuck
// rows, then by recency), their rows kept in step with messages, notices and
// session events, the search, closing, the two fixed rows, lazy loading of
// session details, and the unread total. GUI thread only.
//
// Detail loading runs on the global thread pool. A session is never queued
// twice while its task waits, and tasks that have not started when the list
// goes are dropped.
class CMsgChatList : public CChatListBase
{
    Q_OBJECT
public:
    explicit CMsgChatList(QWidget *parent = nullptr, const MsgChatListSettings &settings = MsgChatListSettings());
    ~CMsgChatList() override;

    int getTotalUnreadCount();
    void clearCurrentItem();
    CKXListItem *getServiceItem() const { return findItemByType(ItemService); }
    CKXListItem *getStickOrganItem() const { return findItemByType(ItemStickOrgan); }
    CKXListItem *addServiceItem() { return addFixedItem(ItemService, 1); }
    CKXListItem *addStickOrganItem() { return addFixedItem(ItemStickOrgan, 2); }

    // The sessions a user who is not customer-service staff gets listed.
    static QList<ChatSession *> listedSessions();
    QList<ChatSession *> collectSessionSnapshots();
    int detailTasksQueued() const; // started and not yet finished

signals:
    void sg_Show();

public slots:
    void onStickItem(bool bStick);
    void onSearchItem(QString text);
    void loadSessions(QList<ChatSession *> sessions);
    void on_scrollbarValueChanged(int value);
    void on_updateTimeOut();
    void on_pushMessage(PushMessage pm);
    void on_pushButtonServiceTel_clicked(int type, QPoint pos) override;
    void onEventMessage(uint type, KXEventMessage msg) override;
    void OnItemWidgetClicked(int type) override;

protected:
    void showEvent(QShowEvent *event) override;
    CKXListItem *closeCurrentSession() override;
    void selectListItem(CKXListItem *item) override;
    bool isItemFilteredOut(CKXListItem *item) override;
    CKXListItem *createListItem(const QString &sessionId) override;

private slots:
    void onServiceSessionFound(const QString &sessionId);

private:
    void initList();
    void loadSessionList();
    void requestStickOrgan();
    // The data effect of the answer (true: kept) and its view effect.
    static bool keepStickOrgan(const ApiResponse<ServiceOrganInfo> &response);
    void showStickOrgan();
    void moveToTop(CKXListItem *item);
    void reopen(CKXListItem *item, ChatSession *session);
    // Whether the list has rows for the session's kind at all: at the start
    // and on later events alike.
    static bool isListedKind(const ChatSession *session);

    MsgChatListSettings m_settings;
    QTimer m_updateTimer;
    CListItemWidgetData *m_itemData = nullptr;
    QWidget *m_servicePhoneWnd = nullptr;
    QWidget *m_announcement = nullptr;
    CReadFailedLine *m_sessionsFailed = nullptr; // a service staff's rooms could not be read
    QStringList m_searchKeys;
    SessionDetailQueue m_detailQueue;
};
