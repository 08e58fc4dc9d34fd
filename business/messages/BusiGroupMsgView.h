#pragma once

#include "business/services/PushMessage.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTimer>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// The message-centre view of business-group notices ("生意群消息"): one card
// per notice under a row per day, newest day and newest notice on top,
// filled from the stored notices once and then live from the push receiver.
// Day rows are keyed by their date; their labels ("今天" or the date, in
// UTC+8) are renewed when a notice arrives and at each midnight, so a row
// never keeps calling yesterday today. Closing a card marks its stored
// notice deleted for good.
//
// Threads: GUI thread.
class BusiGroupMsgView : public QWidget
{
    Q_OBJECT
public:
    explicit BusiGroupMsgView(QWidget *parent = nullptr);

    // Adds the stored business-group notices that are not deleted; once.
    void loadHistory();

    QTreeWidget *tree() const { return m_treeBusiGroupMsg; }
    // The current time; tests move it. Defaults to the system clock.
    void setClock(std::function<QDateTime()> clock);

public slots:
    void on_PushMessage(PushMessage message);
    void on_ItemClose(QWidget *card, QString seq);
    void on_ItemResize(QWidget *card);

private:
    void setupForm();
    void addNoticeItem(const PushMessage &notice);
    void removeDistinctItems(const PushMessage &notice);
    QTreeWidgetItem *dayRow(const QDate &day);
    QDate today() const;
    void relabelDays();
    void scheduleRelabel();

    QFrame *m_frameMain = nullptr;
    QFrame *m_frameTitle = nullptr;
    QLabel *m_labelTitle = nullptr;
    QTreeWidget *m_treeBusiGroupMsg = nullptr;
    QHash<QWidget *, QTreeWidgetItem *> m_cards;
    std::function<QDateTime()> m_clock;
    QTimer m_midnight;
};
