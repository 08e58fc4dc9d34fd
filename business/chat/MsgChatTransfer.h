#pragma once

#include <QString>
#include <QStringList>

class CChatViewBase;
class ChatPageCalls;

// Hands a conversation of the session chat page over to a colleague: the
// user chooses in the transfer window (SessionPageWindows), then service
// rooms go through the server and leave this client once it agreed, and
// other conversations send the chosen messages as a chat record to the
// colleague (or to the staff user of the colleague's organisation, whose
// chat only carries the record and is removed after pauseMs).
//
// GUI thread only. What the server agreed to (the room handed over, a staff
// user named) is carried out whatever became of the page; a refusal or no
// answer is told once, also after the page closed (see WriteAnswer). What
// follows opening the colleague's chat works on values; a chat that could
// not be opened is told.
class MsgChatTransfer
{
public:
    // page: the parent of the transfer window; calls: the page's server calls.
    MsgChatTransfer(CChatViewBase *page, QString sessionId, ChatPageCalls *calls);

    void start(int pauseMs);

private:
    void transferByServer(int mode, const QString &target, int groupId);
    void transferToOrgan(const QString &organTarget, const QString &organId, const QStringList &messageIds,
                         int pauseMs);
    // Touches no page.
    static void transferRecord(const QString &roomId, const QString &target, const QString &buid,
                               const QString &unionId, const QStringList &messageIds, bool toOrganStaff,
                               int pauseMs);
    // Touches no page: runs once the join has been answered.
    static void sendTransferRecord(const QString &roomId, const QString &chatId, const QString &target,
                                   const QStringList &messageIds, bool toOrganStaff, int pauseMs);

    CChatViewBase *m_page;
    QString m_sessionId;
    ChatPageCalls *m_calls;
};
