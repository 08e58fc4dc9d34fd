#pragma once

#include "business/services/WriteVerdict.h"

#include <QString>

#include <functional>

class ChatSession;
class QDate;
struct MsgRecordsBody;

// Room history from the server and its bounded local store. Sessions are
// owned by the GUI thread: the requests run on the pool into values, and the
// merges run on the GUI thread (see DESIGN.md, Threads).

// A stored room history is bounded to this many newest messages once the
// room holds more than kHistoryTrimThreshold after a server fetch.
constexpr int kHistoryKeep = 100;
constexpr int kHistoryTrimThreshold = 90;

// Turns server records into messages of the session. For a session of the
// context: stored messages are loaded first, new ones are saved when store
// is set (in one transaction of the installed history store when there is
// one, else one by one), all are filed into the context, then the session's
// last message text is refreshed and the session announced (notify) or
// saved. For any other session object the messages are added to it
// directly. GUI thread.
void mergeServerMessages(ChatSession *session, const MsgRecordsBody &body, bool store, bool notify);

// Rewrites the session's stored messages to the newest kHistoryKeep when it
// holds more than kHistoryTrimThreshold, as one transaction of the installed
// history store. Returns whether the store was rewritten.
bool trimStoredHistory(ChatSession *session);

// Once per run and session: fetchServerHistory. A fetch that fails does not
// count, so that the next load asks again.
void loadServerHistoryAsync(ChatSession *session, int count,
                            std::function<void(const WriteVerdict &answer)> done = {});
// The newest count messages of the room, fetched on the pool; then, if the
// context still holds the session: merged, stored, the store bounded, and
// the session announced (event 21) whether or not the request worked. done
// then runs with the server's answer (the request is kept out of the
// application-wide report), for the caller to tell a failure where the
// history would show. Returns at once.
void fetchServerHistory(const QString &sessionId, int count,
                        std::function<void(const WriteVerdict &answer)> done = {});
// One day of the room's messages, fetched on the pool and merged without
// announcing into the session that target gives on the GUI thread; a null
// target (the session gone, or the request superseded) drops the page.
// done runs after a merge (or a failed request) with a session and the
// server's answer, for the caller to tell a failure (the request itself is
// kept out of the application-wide report). Returns at once; GUI thread.
void fetchServerHistoryPage(const QString &roomId, const QDate &day, bool store, std::function<ChatSession *()> target,
                            std::function<void(const WriteVerdict &answer)> done = {});
