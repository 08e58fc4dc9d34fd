#pragma once

#include "business/chat/NoticeMessage.h"
#include "business/services/PushMessage.h"

#include <QDate>
#include <QList>
#include <QString>

class ChatSession;
class QWidget;

// Operations that open, find and change conversations. They work on the
// context's sessions, talk to the IM account, and ask the windows to show a
// conversation with UI event 1001 through the client shell.

// Waits that tests shorten; the defaults are the product's.
struct SessionOperationWaits
{
    int openWaitSecs = 6;      // for the IM layer to file a new session
    int pollIntervalMs = 100;
    int showPollLimitMs = 30000; // the show-without-wait poll gives up then
};
void setSessionOperationWaits(const SessionOperationWaits &waits);

// Hands the session to the IM account; with wait, blocks (events run on the
// GUI thread) until the context has it, filing it directly after the wait.
void openChatSession(ChatSession *session, bool wait, bool show);
// The one-to-one chat of two users (business user ids), made when missing;
// null when either user cannot be resolved. groupId "0" or empty: between
// organisations.
ChatSession *openUserChat(const QString &otherBuid, const QString &ownBuid, const QString &groupId, bool show);
bool hasAdminInMyOrgan(const QString &sessionId);
bool joinChatRoom(const QString &roomId, bool announce);
void quitChatRoom(const QString &roomId, bool announce);

// The customer-service room, found or made once per process (under a lock,
// with the server asked on the calling thread); null when no room id could
// be had, and the next call tries again.
ChatSession *getServiceSession();
// Whether the id is the customer-service room's once found; never waits.
bool isServiceSession(const QString &sessionId);
// Asks for a staff member of the session's business group and adds it; the
// returned notice ("own") carries a text only when none could be given.
NoticeMessage requestServiceStaff(ChatSession *session);

// Push-notice conversations of the kinds 100, 200, 300, 500 and 600.
ChatSession *getPushSession(int kind, bool create);
QList<PushMessage> getPushMessages(int kind);
void ensureSystemPushSession();

// Replaces the members (and admins) of a context session under the
// context's lock (event 20, saved); any thread.
void setSessionMembers(const QString &sessionId, const QStringList &members);

void showHistoryRecord(const QString &sessionId, const QDate &day, const QString &title);
QWidget *getMainWindow(); // null before the shell made the main window

// The notices of joining and leaving a room, as sent to it.
NoticeMessage makeRoomNotice(const QString &roomId, bool join);
