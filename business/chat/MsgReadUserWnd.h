#pragma once

#include "ui/KXShadow.h"

#include <QSet>
#include <QWidget>

class QLabel;
class QTreeWidget;

// Who has and has not read a message the user sent into a room: two columns
// (unread left, read right), each grouped by organisation. The read state is
// the message's own roommates and readmates; no server is asked for it.
//
// Members the context does not know yet are listed under an unknown
// organisation at once and fetched on the global pool; the columns are filled
// again when they arrive, so the window thread never waits for the server.
class MsgReadUserWnd : public QWidget
{
    Q_OBJECT
public:
    explicit MsgReadUserWnd(const QString &sessionId, QWidget *parent = nullptr);

    // Fills both columns for this message of the window's session; a
    // session or message that is not there leaves them as they were.
    void loadReadState(const QString &messageId);
    void fillMemberList(const QStringList &userIds, bool unread);

    QLabel *labelUnread() const { return m_labelUnread; }
    QLabel *labelRead() const { return m_labelRead; }
    QTreeWidget *treeWidgetUnreadMemberList() const { return m_treeUnread; }
    QTreeWidget *treeWidgetReadMemberList() const { return m_treeRead; }

    static QString unknownOrganisationName();

protected:
    bool event(QEvent *event) override;

private:
    QString m_sessionId;
    QString m_messageId;
    KXShadow m_shadow;
    QSet<QString> m_asked; // members fetched once already: never asked again
    QStringList m_missing; // members of the last fill the context lacked
    QLabel *m_labelUnread = nullptr;
    QLabel *m_labelRead = nullptr;
    QTreeWidget *m_treeUnread = nullptr;
    QTreeWidget *m_treeRead = nullptr;
};
