#pragma once

#include "business/services/PushMessage.h"

#include <QList>
#include <QMap>
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QtListItemWidgetSharedManager;

// The message-centre view of trade reminders: a flat list, newest on top,
// whose visible rows share a small pool of cards. History brings the newest
// 201 stored reminders; live reminders are added on top without a cap.
// Closing a card removes its row only: the stored reminder comes back with
// the next history load. GUI thread.
class DealMsgView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHistoryLimit = 200; // more than this many copies stop the load

    explicit DealMsgView(QWidget *parent = nullptr);
    ~DealMsgView() override;

    void loadHistory();

    QListWidget *listWidget() const { return m_list; }
    QLabel *labelTitle() const { return m_title; }
    QtListItemWidgetSharedManager *sharedManager() const { return m_pSharedManager; }
    // The reminder a row shows; null for an unknown row.
    const PushMessage *rowMessage(QListWidgetItem *row) const { return m_itemMap.value(row); }

public slots:
    void on_PushMessage(PushMessage pushMsg);
    void on_ItemClose(QWidget *pItemWidget);

private:
    void addMsgItem(PushMessage *message);

    QLabel *m_title = nullptr;
    QListWidget *m_list = nullptr;
    QMap<QListWidgetItem *, PushMessage *> m_itemMap;
    QList<PushMessage *> m_msgList;
    QtListItemWidgetSharedManager *m_pSharedManager = nullptr;
};
