/*
 * Keeps a heap copy of each trade reminder, gives it one list row and lets pooled cards show the
 * visible rows. Reminders come from loadHistory or the push slot, and both pass through
 * addMsgItem, which ties the row to its copy in m_itemMap. m_msgList owns the copies and the map
 * only points at them, so closing a row takes its copy out of both before deleting it.
 */
#include "business/messages/DealMsgView.h"

#include "business/conversation/SessionOperations.h"
#include "business/hubs/PushMessageReceiver.h"
#include "business/messages/DealMsgItemWidget.h"
#include "business/messages/NoticeViewForm.h"
#include "ui/QtListItemWidgetSharedManager.h"

#include <QListWidget>

namespace DealMsgViewLocal {

constexpr int kNoticeType = 100;

} // namespace DealMsgViewLocal

DealMsgView::DealMsgView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DealMsgView"));
    resize(604, 494);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("listWidget"));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setDropIndicatorShown(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Every row is one card high: the list need not measure each row.
    m_list->setUniformItemSizes(true);
    m_list->setStyleSheet(NoticeViewForm::itemViewStyle(QStringLiteral("QListWidget"), 160));
    m_title = NoticeViewForm::build(this, QStringLiteral("交易提醒"), m_list, false);

    connect(PushMessageReceiver::instance(), &PushMessageReceiver::messageReceived, this,
            &DealMsgView::on_PushMessage);
    m_pSharedManager = new QtListItemWidgetSharedManager(m_list);
    // The connection is made once per card, at creation, and outlasts reuse: on_ItemClose asks the
    // manager which row the card stands for at that moment.
    m_pSharedManager->setItemWidgetFactory([this](QListWidgetItem *) -> QWidget * {
        auto *card = new DealMsgItemWidget;
        connect(card, &DealMsgItemWidget::sgClose, this, &DealMsgView::on_ItemClose);
        return card;
    });
    m_pSharedManager->setItemWidgetDataHandler([this](QListWidgetItem *row, QWidget *widget) {
        auto *card = qobject_cast<DealMsgItemWidget *>(widget);
        if (const PushMessage *message = m_itemMap.value(row); message && card)
            card->setPushMessage(*message);
    });
}

DealMsgView::~DealMsgView()
{
    qDeleteAll(m_msgList);
}

void DealMsgView::loadHistory()
{
    const QList<PushMessage> stored = getPushMessages(DealMsgViewLocal::kNoticeType);
    const int firstLoaded = m_msgList.size();
    // Walks back from the end of the stored list but inserts at a fixed position, so the stored
    // order survives the cut. With 300 stored, indexes 299 down to 99 are taken, and 299, added
    // last, ends on top.
    for (int index = stored.size() - 1; index >= 0; --index) {
        m_msgList.insert(firstLoaded, new PushMessage(stored.at(index)));
        if (m_msgList.size() - firstLoaded > kHistoryLimit)
            break;
    }
    for (int index = firstLoaded; index < m_msgList.size(); ++index)
        addMsgItem(m_msgList.at(index));
}

void DealMsgView::addMsgItem(PushMessage *message)
{
    auto *row = new QListWidgetItem;
    // The card's own height: the pool places cards on their rows' rectangles.
    row->setSizeHint(QSize(0, 160));
    // Mapped before the insertion, so the data handler can find the message as soon as the row
    // needs a card.
    m_itemMap.insert(row, message);
    m_list->insertItem(0, row);
}

void DealMsgView::on_PushMessage(PushMessage pushMsg)
{
    if (pushMsg.noticeType != DealMsgViewLocal::kNoticeType)
        return;
    auto *message = new PushMessage(pushMsg);
    m_msgList.prepend(message);
    addMsgItem(message);
}

void DealMsgView::on_ItemClose(QWidget *pItemWidget)
{
    QListWidgetItem *row = m_pSharedManager->widgetItem(pItemWidget);
    if (!row)
        return;
    // take() drops the map entry before the row is deleted, so no key is left pointing at a dead
    // item.
    if (PushMessage *message = m_itemMap.take(row)) {
        m_msgList.removeOne(message);
        delete message;
    }
    m_list->removeItemWidget(row);
    delete row;
}
