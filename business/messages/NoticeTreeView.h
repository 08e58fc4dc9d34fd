#pragma once

#include "business/services/PushMessage.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// A message-centre view that groups the cards of one notice type under date
// rows, newest date first, the newest card of a date on top. A date row is
// keyed by its date and labelled "今天" only while that date is today (in
// UTC+8): the labels are renewed when the day changes, at midnight and
// before any card is added.
//
// Every notice has its row from the start; its card is made when the row
// first comes into view, so a view of thousands of notices costs only the
// cards seen. A card row is as high as a folded card (60 px) until its card
// resizes. The tree owns rows and cards. Closing a card removes its row (and
// its date row when it was the date's last card) and marks the stored notice
// "isDeleted", so no later history load shows it again. Notices of other
// types are ignored. GUI thread.
class NoticeTreeView : public QWidget
{
    Q_OBJECT
public:
    ~NoticeTreeView() override;

    // Every stored notice of the view's type, oldest first, as if it had
    // just arrived.
    void loadHistory();

    QTreeWidget *tree() const { return m_tree; }
    QLabel *labelTitle() const { return m_title; }
    int noticeType() const { return m_noticeType; }
    static constexpr int kCardRowHeight = 60;

    // The notices of the card rows, in tree order (dates newest first, then
    // top down), and the cards made so far, in the same order.
    QList<PushMessage> notices() const;
    QList<QWidget *> cards() const;
    // The label of the date row a notice's row sits under; empty when the
    // view shows no notice with that seq.
    QString dayLabel(const QString &seq) const;

    // Today's date as the views see it; tests move it. An empty function
    // restores the clock (UTC+8).
    static void setToday(std::function<QDate()> today);
    static QDate today();

public slots:
    virtual void on_PushMessage(PushMessage pushMsg);
    void on_ItemClose(QWidget *pItemWidget, QString seq);
    void on_ItemResize(QWidget *pItemWidget);
    // Renews the date rows' labels when the day has changed since the last time.
    void relabelDays();
    // Makes the cards of the card rows in view that have none yet.
    void createVisibleCards();

protected:
    struct Look
    {
        int noticeType;
        QString title;
        QSize size;
        QString treeName;
        bool followsResize; // connect the cards' sgResize
    };
    NoticeTreeView(const Look &look, QWidget *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;

    virtual QWidget *createCard(const PushMessage &notice) = 0;
    void addMsgItem(const PushMessage &notice);
    // Closes every card whose notice has the same non-empty "distinct".
    void removeDistinctItems(const PushMessage &notice);

private:
    QTreeWidgetItem *dayRow(const QDate &day);
    QString labelFor(const QDate &day) const;
    void scheduleMidnight();
    void scheduleCards();
    void makeCardFor(QTreeWidgetItem *row);
    // Removes the row (with its date row when it is the date's last) and
    // marks its notice deleted in the store.
    void closeRow(QTreeWidgetItem *row, const QString &seq);

    int m_noticeType;
    bool m_followsResize;
    QLabel *m_title = nullptr;
    QTreeWidget *m_tree = nullptr;
    QMap<QWidget *, QTreeWidgetItem *> m_itemMap; // card -> its row
    QHash<QTreeWidgetItem *, PushMessage> m_rows;   // card row -> its notice
    QHash<QDate, QTreeWidgetItem *> m_days;
    QHash<QString, QList<QTreeWidgetItem *>> m_distinct; // "distinct" -> its rows
    QDate m_labelledFor;
    QTimer m_midnight;
    QTimer m_cardTimer;
};
