/*
 * Turns push notices into cards in a two-level tree, with day rows on top and one child item per
 * card. Stored and live notices both go through addNoticeItem, which finds or makes the day row
 * and records the card in m_cards. Closing, resizing and replacing work through that map, so it
 * has to change together with the tree. A day row's place follows its date, while its label
 * follows the clock and is renewed by a timer that is armed again after each firing.
 */
#include "business/messages/BusiGroupMsgView.h"

#include "business/context/ContextService.h"
#include "business/conversation/SessionOperations.h"
#include "business/hubs/PushMessageReceiver.h"
#include "business/messages/BusiGroupMsgItemWidget.h"
#include "business/messages/NoticeActions.h"
#include "business/services/BeiJingTime.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/core/KXMessage.h"
#include "platform/facade/KXPlatform.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace BusiGroupMsgViewLocal {

const QString kBusiness = QStringLiteral("business");
// The .QFrame selector matches plain QFrame objects only, so this look does not spread to
// subclasses such as the title's QLabel.
const QString kFrameLook = QStringLiteral(".QFrame{background-color:#f9fafc;border:0px;}");
constexpr int kAnnouncementCode = 8006;
// Holds a day row's QDate, by which rows are found and ordered; the visible text changes with the
// clock and could not serve as the key.
constexpr int kDayRole = Qt::UserRole + 1;

QString dayText(const QDate &day, const QDate &today)
{
    return day == today ? QStringLiteral("今天") : day.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace BusiGroupMsgViewLocal

BusiGroupMsgView::BusiGroupMsgView(QWidget *parent)
    : QWidget(parent)
    , m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
    setupForm();
    connect(PushMessageReceiver::instance(), &PushMessageReceiver::messageReceived, this,
            &BusiGroupMsgView::on_PushMessage);
    m_midnight.setSingleShot(true);
    connect(&m_midnight, &QTimer::timeout, this, [this] {
        relabelDays();
        scheduleRelabel();
    });
    scheduleRelabel();
}

void BusiGroupMsgView::setupForm()
{
    using namespace BusiGroupMsgViewLocal;
    setObjectName(QStringLiteral("BusiGroupMsgView"));
    setWindowTitle(QStringLiteral("BusiGroupMsgView"));
    resize(601, 501);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    m_frameMain = new QFrame(this);
    m_frameMain->setObjectName(QStringLiteral("frameMain"));
    m_frameMain->setFrameShape(QFrame::StyledPanel);
    m_frameMain->setFrameShadow(QFrame::Raised);
    m_frameMain->setStyleSheet(kFrameLook);
    grid->addWidget(m_frameMain, 0, 0);

    auto *column = new QVBoxLayout(m_frameMain);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(10, 0, 0, 0);
    m_frameTitle = new QFrame(m_frameMain);
    m_frameTitle->setObjectName(QStringLiteral("frameTitle"));
    m_frameTitle->setFixedHeight(36);
    m_frameTitle->setFrameShape(QFrame::StyledPanel);
    m_frameTitle->setFrameShadow(QFrame::Raised);
    m_frameTitle->setStyleSheet(kFrameLook);
    auto *titleRow = new QHBoxLayout(m_frameTitle);
    titleRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    titleRow->setSpacing(0);
    titleRow->setContentsMargins(0, 8, 10, 6);
    m_labelTitle = new QLabel(QStringLiteral("生意群消息"), m_frameTitle);
    m_labelTitle->setObjectName(QStringLiteral("labelTitle"));
    m_labelTitle->setStyleSheet(
            QStringLiteral(".QLabel{border:0px;background:transparent;color:#454545;font:bold 16px; }"));
    titleRow->addWidget(m_labelTitle);
    column->addWidget(m_frameTitle);

    m_treeBusiGroupMsg = new QTreeWidget(m_frameMain);
    m_treeBusiGroupMsg->setObjectName(QStringLiteral("treeBusiGroupMsg"));
    m_treeBusiGroupMsg->setFixedWidth(530);
    m_treeBusiGroupMsg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_treeBusiGroupMsg->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_treeBusiGroupMsg->setSelectionMode(QAbstractItemView::NoSelection);
    m_treeBusiGroupMsg->setIndentation(0);
    m_treeBusiGroupMsg->setHeaderLabel(QStringLiteral("1"));
    m_treeBusiGroupMsg->header()->setVisible(false);
    m_treeBusiGroupMsg->setStyleSheet(QStringLiteral(
            "QTreeView{ background-color:transparent; border:0px; font:12px; }\n"
            "QTreeView::item{ background-color:transparent; color:#666666; border:0px; min-height:60px; }\n"
            "QTreeView::item:selected{ background-color:transparent; color:#666666; border:0px; }\n"
            "QTreeView QScrollBar:vertical{ max-width:7px; border:0px; background-color:transparent; }\n"
            "QTreeView QScrollBar::handle:vertical{ background-color:#dddddd; border-radius:3px; }\n"
            "QTreeView QScrollBar::add-line:vertical{ border:0px; height:0px; }\n"
            "QTreeView QScrollBar::sub-line:vertical{ border:0px; height:0px; }"));
    column->addWidget(m_treeBusiGroupMsg);
}

void BusiGroupMsgView::setClock(std::function<QDateTime()> clock)
{
    // The clock goes in first because both calls below read it. It must be callable, as an empty
    // std::function throws when called.
    m_clock = std::move(clock);
    relabelDays();
    scheduleRelabel();
}

QDate BusiGroupMsgView::today() const
{
    return BeiJingTime::today(m_clock());
}

// Starting a running timer restarts it, so one wait at most is pending. With 30 seconds left to
// midnight the wait is 30000 + 1000 = 31000 ms; the bounds of 1 second and 24 hours rule out a
// busy loop and fit an int.
void BusiGroupMsgView::scheduleRelabel()
{
    // A second past midnight, so that the date has certainly turned.
    m_midnight.start(int(qBound<qint64>(1000, BeiJingTime::msecsToMidnight(m_clock()) + 1000, 24 * 3600 * 1000)));
}

void BusiGroupMsgView::relabelDays()
{
    const QDate now = today();
    for (int i = 0; i < m_treeBusiGroupMsg->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_treeBusiGroupMsg->topLevelItem(i);
        row->setText(0, BusiGroupMsgViewLocal::dayText(row->data(0, BusiGroupMsgViewLocal::kDayRole).toDate(), now));
    }
}

void BusiGroupMsgView::loadHistory()
{
    // Each card goes in at the top of its day, so the list has to run from oldest to newest for
    // the newest to end up first.
    for (const PushMessage &notice : getPushMessages(NoticeBusiGroup))
        addNoticeItem(notice);
}

// Finds the row of a day or inserts it, relying on rows standing in descending order. With rows
// for 05-03 and 05-01, a notice of 05-02 stops at position 1 and goes in between; a day older than
// all rows is appended.
QTreeWidgetItem *BusiGroupMsgView::dayRow(const QDate &day)
{
    using namespace BusiGroupMsgViewLocal;
    int position = 0;
    for (; position < m_treeBusiGroupMsg->topLevelItemCount(); ++position) {
        QTreeWidgetItem *row = m_treeBusiGroupMsg->topLevelItem(position);
        const QDate rowDay = row->data(0, kDayRole).toDate();
        if (rowDay == day)
            return row;
        if (rowDay < day)
            break; // newer days stand above older ones
    }
    auto *row = new QTreeWidgetItem();
    row->setData(0, kDayRole, day);
    row->setText(0, dayText(day, today()));
    row->setSizeHint(0, QSize(m_treeBusiGroupMsg->width(), 20));
    m_treeBusiGroupMsg->insertTopLevelItem(position, row);
    return row;
}

void BusiGroupMsgView::addNoticeItem(const PushMessage &notice)
{
    using namespace BusiGroupMsgViewLocal;
    // A notice may come before the midnight timer fires; renewing the labels first keeps an old
    // row from reading "今天" beside the new day's row.
    relabelDays();
    QTreeWidgetItem *day = dayRow(notice.createTime.date());
    auto *item = new QTreeWidgetItem();
    auto *card = new BusiGroupMsgItemWidget(notice);
    if (notice.busiType.toInt() == kAnnouncementCode && notice.sourceMessage
        && !notice.sourceMessage->getExtendParam(QStringLiteral("Readed"), kBusiness).toBool())
        card->setUnread(true);
    // The item has to be in the tree before setItemWidget, which finds the cell through the item's
    // index; the tree then owns the card.
    day->insertChild(0, item);
    m_treeBusiGroupMsg->setItemWidget(item, 0, card);
    m_treeBusiGroupMsg->expandAll();
    m_cards.insert(card, item);
    connect(card, &BusiGroupMsgItemWidget::sgClose, this, &BusiGroupMsgView::on_ItemClose);
    connect(card, &BusiGroupMsgItemWidget::sgResize, this, &BusiGroupMsgView::on_ItemResize);
}

void BusiGroupMsgView::on_PushMessage(PushMessage message)
{
    if (message.noticeType != NoticeBusiGroup)
        return;
    if (KXMessage *stored = message.sourceMessage) {
        // An announcement (8006) is stored as unread, any other code as read at once. This
        // precedes addNoticeItem, which reads the mark to decide on the unread dot.
        stored->setExtendParam(QStringLiteral("Readed"),
                               message.busiType.toInt() != BusiGroupMsgViewLocal::kAnnouncementCode,
                               BusiGroupMsgViewLocal::kBusiness);
        if (IDataPersitenceService *store = KXPlatform::instance()->getDataPersistence())
            store->SaveMessage(*stored);
    }
    // Old cards go first: once added, the new card would match its own distinct value and be
    // closed as well.
    removeDistinctItems(message);
    addNoticeItem(message);
}

void BusiGroupMsgView::removeDistinctItems(const PushMessage &notice)
{
    // Without this check, notices with an empty value would all match and replace one another.
    if (notice.distinct.isEmpty())
        return;
    // Collected first, since on_ItemClose takes entries out of m_cards, which must not happen
    // during the iteration.
    QList<QPair<QWidget *, QString>> replaced;
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it) {
        const PushMessage shown = static_cast<BusiGroupMsgItemWidget *>(it.key())->getNotice();
        if (shown.distinct == notice.distinct)
            replaced.append({it.key(), shown.seq});
    }
    for (const auto &card : replaced)
        on_ItemClose(card.first, card.second);
}

void BusiGroupMsgView::on_ItemClose(QWidget *card, QString seq)
{
    // The card leaves the map before its item is deleted, so no stale pointer stays behind. An
    // unknown card yields null and leaves the tree alone, yet the stored notice is still looked up
    // by seq.
    if (QTreeWidgetItem *item = m_cards.take(card)) {
        QTreeWidgetItem *day = item->parent();
        // Deleting the day row deletes its last child with it, so no empty day is left standing.
        if (day && day->childCount() == 1)
            delete day;
        else
            delete item;
    }
    IContextService *context = contextService();
    if (KXMessage *stored = context->GetNotifyMessage(seq)) {
        stored->setExtendParam(QStringLiteral("isDeleted"), 1, BusiGroupMsgViewLocal::kBusiness);
        context->OnUpdateNotifyMessage(*stored);
    }
}

void BusiGroupMsgView::on_ItemResize(QWidget *card)
{
    // The row's height follows the size hint, so the card must have its new size before this runs.
    // A card already closed gives null and is ignored.
    if (QTreeWidgetItem *item = m_cards.value(card)) {
        item->setSizeHint(0, card->size());
        m_treeBusiGroupMsg->adjustSize();
    }
}
