#include "business/messages/NoticeTreeView.h"

#include "business/conversation/SessionOperations.h"
#include "business/hubs/PushMessageReceiver.h"
#include "business/messages/NoticeCardSupport.h"
#include "business/messages/NoticeViewForm.h"
#include "business/services/BeiJingTime.h"

#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTreeWidget>

namespace NoticeTreeViewLocal {

constexpr int kDayRole = Qt::UserRole + 1;

std::function<QDate()> &todayProvider()
{
    static std::function<QDate()> provider;
    return provider;
}

} // namespace NoticeTreeViewLocal

NoticeTreeView::NoticeTreeView(const Look &look, QWidget *parent)
    : QWidget(parent)
    , m_noticeType(look.noticeType)
    , m_followsResize(look.followsResize)
{
    resize(look.size);
    m_tree = new QTreeWidget;
    m_tree->setObjectName(look.treeName);
    m_tree->setFixedWidth(530);
    m_tree->setHeaderHidden(true);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not sized to its contents: that measures every row at each change,
    // and the page gives the tree its height anyway.
    m_tree->setSelectionMode(QAbstractItemView::NoSelection);
    m_tree->setIndentation(0);
    m_tree->setStyleSheet(NoticeViewForm::itemViewStyle(QStringLiteral("QTreeWidget"), 60));
    m_title = NoticeViewForm::build(this, look.title, m_tree, true);

    m_cardTimer.setSingleShot(true);
    m_cardTimer.setInterval(0);
    connect(&m_cardTimer, &QTimer::timeout, this, &NoticeTreeView::createVisibleCards);
    m_tree->viewport()->installEventFilter(this);
    connect(m_tree->verticalScrollBar(), &QScrollBar::valueChanged, this, &NoticeTreeView::scheduleCards);
    m_midnight.setSingleShot(true);
    connect(&m_midnight, &QTimer::timeout, this, [this] {
        relabelDays();
        scheduleMidnight();
    });
    scheduleMidnight();
    m_labelledFor = today();
    connect(PushMessageReceiver::instance(), &PushMessageReceiver::messageReceived, this,
            &NoticeTreeView::on_PushMessage);
}

NoticeTreeView::~NoticeTreeView() = default;

void NoticeTreeView::setToday(std::function<QDate()> today)
{
    NoticeTreeViewLocal::todayProvider() = std::move(today);
}

QDate NoticeTreeView::today()
{
    if (const auto &provider = NoticeTreeViewLocal::todayProvider())
        return provider();
    return BeiJingTime::today();
}

void NoticeTreeView::scheduleMidnight()
{
    // A second late, so that the new day has surely begun.
    m_midnight.start(int(qBound<qint64>(0, BeiJingTime::msecsToMidnight(), 24 * 3600 * 1000)) + 1000);
}

void NoticeTreeView::loadHistory()
{
    for (const PushMessage &notice : getPushMessages(m_noticeType))
        on_PushMessage(notice);
}

void NoticeTreeView::on_PushMessage(PushMessage pushMsg)
{
    if (pushMsg.noticeType != m_noticeType)
        return;
    addMsgItem(pushMsg);
}

QString NoticeTreeView::labelFor(const QDate &day) const
{
    return day == m_labelledFor ? QStringLiteral("今天") : day.toString(QStringLiteral("yyyy-MM-dd"));
}

void NoticeTreeView::relabelDays()
{
    const QDate now = today();
    if (now == m_labelledFor)
        return;
    m_labelledFor = now;
    for (auto it = m_days.cbegin(); it != m_days.cend(); ++it)
        it.value()->setText(0, labelFor(it.key()));
}

QTreeWidgetItem *NoticeTreeView::dayRow(const QDate &day)
{
    if (QTreeWidgetItem *row = m_days.value(day))
        return row;
    auto *row = new QTreeWidgetItem;
    row->setText(0, labelFor(day));
    row->setData(0, NoticeTreeViewLocal::kDayRole, day);
    row->setSizeHint(0, QSize(m_tree->width(), 20));
    // Newest date first: before the first row of an older date.
    int index = 0;
    const int count = m_tree->topLevelItemCount();
    while (index < count && m_tree->topLevelItem(index)->data(0, NoticeTreeViewLocal::kDayRole).toDate() > day)
        ++index;
    m_tree->insertTopLevelItem(index, row);
    m_days.insert(day, row);
    return row;
}

void NoticeTreeView::addMsgItem(const PushMessage &notice)
{
    relabelDays();
    QTreeWidgetItem *day = dayRow(notice.createTime.date());
    auto *row = new QTreeWidgetItem;
    // Saves the tree's layout from asking every card row for children.
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    row->setSizeHint(0, QSize(m_tree->width(), kCardRowHeight));
    day->insertChild(0, row);
    day->setExpanded(true);
    m_rows.insert(row, notice);
    if (!notice.distinct.isEmpty())
        m_distinct[notice.distinct].append(row);
    scheduleCards();
}

void NoticeTreeView::scheduleCards()
{
    if (!m_cardTimer.isActive())
        m_cardTimer.start();
}

bool NoticeTreeView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree->viewport() && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        scheduleCards();
    return QWidget::eventFilter(watched, event);
}

void NoticeTreeView::createVisibleCards()
{
    if (!m_tree->isVisible())
        return;
    // Down the viewport by rows' rectangles: itemBelow() would look each row
    // up among all its siblings.
    const int bottom = m_tree->viewport()->height();
    int y = 0;
    while (y < bottom) {
        QTreeWidgetItem *item = m_tree->itemAt(QPoint(1, y));
        if (!item)
            break;
        if (item->parent() && !m_tree->itemWidget(item, 0))
            makeCardFor(item);
        const QRect rect = m_tree->visualItemRect(item);
        y = qMax(y + 1, rect.bottom() + 1);
    }
}

void NoticeTreeView::makeCardFor(QTreeWidgetItem *row)
{
    QWidget *card = createCard(m_rows.value(row));
    m_tree->setItemWidget(row, 0, card);
    m_itemMap.insert(card, row);
    connect(card, SIGNAL(sgClose(QWidget *, QString)), this, SLOT(on_ItemClose(QWidget *, QString)));
    if (m_followsResize)
        connect(card, SIGNAL(sgResize(QWidget *)), this, SLOT(on_ItemResize(QWidget *)));
}

void NoticeTreeView::closeRow(QTreeWidgetItem *row, const QString &seq)
{
    PushMessage notice = m_rows.take(row);
    notice.seq = seq;
    if (QWidget *card = m_tree->itemWidget(row, 0))
        m_itemMap.remove(card);
    if (!notice.distinct.isEmpty()) {
        QList<QTreeWidgetItem *> &same = m_distinct[notice.distinct];
        same.removeOne(row);
        if (same.isEmpty())
            m_distinct.remove(notice.distinct);
    }
    QTreeWidgetItem *day = row->parent();
    if (day && day->childCount() == 1) {
        m_days.remove(day->data(0, NoticeTreeViewLocal::kDayRole).toDate());
        delete day;
    } else {
        delete row;
    }
    NoticeCardSupport::markDeleted(notice);
    scheduleCards();
}

void NoticeTreeView::on_ItemClose(QWidget *pItemWidget, QString seq)
{
    if (QTreeWidgetItem *row = m_itemMap.value(pItemWidget)) {
        closeRow(row, seq);
        return;
    }
    PushMessage notice;
    notice.seq = seq;
    notice.noticeType = m_noticeType;
    NoticeCardSupport::markDeleted(notice);
}

void NoticeTreeView::on_ItemResize(QWidget *pItemWidget)
{
    QTreeWidgetItem *row = m_itemMap.value(pItemWidget);
    if (!row)
        return;
    // The tree re-measures the row; its own size is the page's layout's.
    row->setSizeHint(0, pItemWidget->size());
    scheduleCards();
}

void NoticeTreeView::removeDistinctItems(const PushMessage &notice)
{
    if (notice.distinct.isEmpty())
        return;
    const QList<QTreeWidgetItem *> same = m_distinct.value(notice.distinct);
    for (QTreeWidgetItem *row : same)
        closeRow(row, m_rows.value(row).seq);
}

QList<PushMessage> NoticeTreeView::notices() const
{
    QList<PushMessage> shown;
    for (int day = 0; day < m_tree->topLevelItemCount(); ++day) {
        QTreeWidgetItem *row = m_tree->topLevelItem(day);
        for (int child = 0; child < row->childCount(); ++child)
            shown << m_rows.value(row->child(child));
    }
    return shown;
}

QList<QWidget *> NoticeTreeView::cards() const
{
    QList<QWidget *> made;
    for (int day = 0; day < m_tree->topLevelItemCount(); ++day) {
        QTreeWidgetItem *row = m_tree->topLevelItem(day);
        for (int child = 0; child < row->childCount(); ++child) {
            if (QWidget *card = m_tree->itemWidget(row->child(child), 0))
                made << card;
        }
    }
    return made;
}

QString NoticeTreeView::dayLabel(const QString &seq) const
{
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        if (it.value().seq == seq && it.key()->parent())
            return it.key()->parent()->text(0);
    }
    return QString();
}
