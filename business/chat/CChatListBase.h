#pragma once

#include "platform/core/KXEventMessage.h"
#include "platform/core/KXFileInfo.h"

#include <QFrame>
#include <QHash>
#include <QList>

class ChatSession;
class CKXList;
class CKXListItem;
class CLineEditSearch;
class QFrame;
class QListWidgetItem;
class QMenu;
class QtListItemWidgetSharedManager;
class QVBoxLayout;

// The conversation list frame: a search edit above a CKXList whose rows are
// conversations (item types 0 and 1) and the two fixed rows (4 the
// customer-service row, 5 the sticked organisation). Rows are never removed:
// closing a conversation hides its row. Subclasses decide which sessions are
// listed, how the search filters and how rows are made. GUI thread only.
class CChatListBase : public QFrame
{
    Q_OBJECT
public:
    enum ItemType { ItemConversation = 0, ItemGroupRoom = 1, ItemService = 4, ItemStickOrgan = 5, ItemReserved = 8 };

    explicit CChatListBase(QWidget *parent = nullptr);
    ~CChatListBase() override;

    CKXListItem *findSessionItem(const QString &sessionId) const; // CKXListItem rows only
    CKXListItem *getSessionItem(const QString &sessionId) const;
    CKXListItem *findItemByType(int type) const;
    CKXListItem *currentListItem() const { return m_currentItem; }
    void hideListItem(CKXListItem *item);
    CKXListItem *addFixedItem(int type, int stickRank);
    // Clears the session's unread count (for the business-group notices: the
    // count of those not read yet) and saves the session.
    static void markSessionRead(ChatSession *session);

    CKXList *list() const { return m_list; }
    CLineEditSearch *searchEdit() const { return m_searchEdit; }
    const QList<CKXListItem *> &sessionItems() const { return m_sessionItems; }

signals:
    void sg_chatItemStick(CKXListItem *item, bool stick);
    void sg_chatItemClicked(CKXListItem *pitem);
    void sg_closeSession(CKXListItem *pitem);
    void sg_notifyMsgNumber();

public slots:
    void OnCustomContextMenuRequested(QPoint pos);
    void OnSetStick();
    void OnCancelStick();
    void OnCloseSession();
    void OnFocusCurItem();
    void OnItemClicked(QListWidgetItem *item);
    void onDownloadImageFinished(KXFileInfo file, uint ret);
    virtual void onEventMessage(uint type, KXEventMessage msg);
    virtual void OnItemWidgetClicked(int type);
    virtual void on_pushButtonServiceTel_clicked(int type, QPoint pos);

protected:
    virtual CKXListItem *closeCurrentSession();
    virtual void selectListItem(CKXListItem *item);
    virtual void markCurrentSessionRead();
    virtual void prepareContextMenu(CKXListItem *item);
    virtual void addStickActions(QMenu *menu, CKXListItem *item);
    virtual bool isItemFilteredOut(CKXListItem *item) = 0;
    virtual CKXListItem *createListItem(const QString &sessionId) = 0;
    virtual CKXListItem *addSessionItem(ChatSession *session);

    void showEvent(QShowEvent *event) override;

    QFrame *mainFrame() const { return m_frameMain; }
    QVBoxLayout *mainLayout() const { return m_mainLayout; }

    CKXListItem *m_currentItem = nullptr;
    bool m_canClose = true;
    QList<CKXListItem *> m_sessionItems;
    QtListItemWidgetSharedManager *m_sharedManager = nullptr;

private:
    void setupForm();
    void indexRow(const QString &sessionId, CKXListItem *item) const;
    void forgetRows(int first, int last);
    void setItemStick(bool stick);

    QFrame *m_frameMain = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
    CLineEditSearch *m_searchEdit = nullptr;
    CKXList *m_list = nullptr;
    // Session id to its row, filled by lookups and emptied of rows as they
    // leave the list, so finding a conversation's row does not walk the list.
    mutable QHash<QString, CKXListItem *> m_rowIndex;
    // The same rows the other way round: a row being deleted is no longer a
    // CKXListItem when it leaves the list, so it is found by its address.
    mutable QHash<const QListWidgetItem *, QString> m_rowIds;
};
