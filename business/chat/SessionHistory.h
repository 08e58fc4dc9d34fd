#pragma once

#include <QString>

class ChatSession;
class QDate;
struct MsgRecordsBody;

// Room history from the server and its bounded local store.

// A stored room history is bounded to this many newest messages once the
// room holds more than kHistoryTrimThreshold after a server fetch.
constexpr int kHistoryKeep = 100;
constexpr int kHistoryTrimThreshold = 90;

// Turns server records into messages of the session. For a session of the
// context: stored messages are loaded first, new ones are saved when store
// is set (in one transaction of the installed history store when there is
// one, else one by one), all are filed under the context's lock, then the session's last
// message text is refreshed and the session announced (notify) or saved;
// that last step runs on the GUI thread. For any other session object the
// messages are added to it directly.
void mergeServerMessages(ChatSession *session, const MsgRecordsBody &body, bool store, bool notify);

// Rewrites the session's stored messages to the newest kHistoryKeep when it
// holds more than kHistoryTrimThreshold, as one transaction of the installed
// history store. Returns whether the store was rewritten.
bool trimStoredHistory(ChatSession *session);

// Once per run and session: starts fetchServerHistory on the global pool.
void loadServerHistoryAsync(ChatSession *session, int count);
// The newest count messages of the room: merged, stored, the store bounded,
// then the session announced (event 21) whether or not the request worked.
void fetchServerHistory(ChatSession *session, int count);
// One day of the room's messages, merged without announcing.
void fetchServerHistoryPage(ChatSession *session, const QDate &day, bool store);
