#pragma once

#include <QString>
#include <QStringList>

class ChatPageCalls;
class QWidget;

// Hands a conversation of the session chat page over to a colleague: the
// user chooses in the transfer window (SessionPageWindows), then service
// rooms go through the server and leave this client once it agreed, and
// other conversations send the chosen messages as a chat record to the
// colleague (or to the staff user of the colleague's organisation, whose
// chat only carries the record and is removed after pauseMs).
//
// GUI thread only. What follows the server calls runs only while the page
// is open; what follows opening the colleague's chat works on values.
class MsgChatTransfer
{
public:
    // page: the parent of the transfer window; calls: the page's server calls.
    MsgChatTransfer(QWidget *page, QString sessionId, ChatPageCalls *calls);

    void start(int pauseMs);

private:
    void transferByServer(int mode, const QString &target, int groupId);
    void transferRecord(const QString &target, const QString &buid, const QString &unionId,
                        const QStringList &messageIds, bool toOrganStaff, int pauseMs);
    // Touches no page: runs once the join has been answered.
    static void sendTransferRecord(const QString &roomId, const QString &chatId, const QString &target,
                                   const QStringList &messageIds, bool toOrganStaff, int pauseMs);

    QWidget *m_page;
    QString m_sessionId;
    ChatPageCalls *m_calls;
};
