#pragma once

#include "business/conversation/NoticeMessage.h"
#include "business/services/PushMessage.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class ChatSession;
class QWidget;

// Operations that open, find and change conversations. They work on the
// context's sessions, talk to the IM account, and ask the windows to show a
// conversation with UI event 1001 through the client shell. Sessions are
// owned by the GUI thread: what asks the server runs on the pool into values
// and applies its result there (see DESIGN.md, Threads).

// Waits that tests shorten; the defaults are the product's.
struct SessionOperationWaits
{
    int pollIntervalMs = 100;
    int showPollLimitMs = 30000; // the show-without-wait poll gives up then
};
void setSessionOperationWaits(const SessionOperationWaits &waits);

// Hands the session to the IM account; with wait, the context holds it when
// this returns on the GUI thread (queued from elsewhere), without waiting
// for the account to make its room.
// show without wait: a timer of the application object, named
// kShowPollName, polls for the session and shows it when it is filed.
void openChatSession(ChatSession *session, bool wait, bool show);
constexpr char kShowPollName[] = "kx-session-show-poll";
// The one-to-one chat of two users (business user ids), made when missing;
// opened gets it, or null when either user cannot be resolved: at once when
// the context knows both, else on the GUI thread after they were fetched on
// the pool. Never waits. groupId "0" or empty: between organisations. GUI thread.
// With show, a user who cannot be resolved is told to the user
// (userChatMissingText()); without, the caller tells what it lost.
void openUserChat(const QString &otherBuid, const QString &ownBuid, const QString &groupId, bool show,
                  std::function<void(ChatSession *session)> opened = {});
QString userChatMissingText();
// Whether an administrator of the one-to-one chat belongs to the own
// organisation; done gets the answer on the GUI thread, at once when the
// details and users are at hand, else after they were fetched on the pool.
// A session the context lacks is opened hidden first. GUI thread.
void hasAdminInMyOrgan(const QString &sessionId, std::function<void(bool)> done);

// The customer-service room, found or made once per process. Returns at
// once: the server is asked on the pool, calls meanwhile share that one
// request, and done runs on the GUI thread with the session id (empty when
// no room could be had; the next call tries again). Called elsewhere, the
// request is queued to the GUI thread.
void getServiceSession(std::function<void(const QString &sessionId)> done);
void resetServiceSession(); // forgets the room found; for tests
// Whether the id is the customer-service room's once found; never waits.
// GUI thread.
bool isServiceSession(const QString &sessionId);
// Asks on the pool for a staff member of the session's business group
// (unionId) and adds the one given to the session and the room; done runs on
// the GUI thread with the notice ("own", sent by ownBuid), which carries a
// text only when none could be given, after the room answered the change.
// A room that refuses him takes him out of the session again (stored), the
// user is told (staffRefusedText()) and done gets the notice without a text.
// Returns at once.
void requestServiceStaff(const QString &sessionId, const QString &unionId, const QString &ownBuid,
                         std::function<void(const NoticeMessage &notice)> done);
QString staffRefusedText();

// Push-notice conversations of the kinds 100, 200, 300, 500 and 600.
ChatSession *getPushSession(int kind, bool create);
QList<PushMessage> getPushMessages(int kind);
void ensureSystemPushSession();

// Replaces the members (and admins) of a context session (event 1, saved);
// queued to the GUI thread when called elsewhere.
void setSessionMembers(const QString &sessionId, const QStringList &members);
// Stores the context session without these members (event 20), as when a
// room refused them or the own user left; nothing when the session is gone
// or no member is named.
// GUI thread.
void storeWithoutMembers(const QString &sessionId, const QStringList &memberIds);

void showHistoryRecord(const QString &sessionId, const QDate &day, const QString &title);
QWidget *getMainWindow(); // null before the shell made the main window
