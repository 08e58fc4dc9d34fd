#pragma once

#include <QVariantList>
#include <QVariantMap>

class ChatSession;
class JsOperations;
class KXBrowserFrame;

// The page queries on the user's conversations, a room's members and the
// login data, and the operations that show a conversation or its history.
// GUI thread; getSessions builds its answer on a pool task.
class JsSessionQueries
{
public:
    static void getSessions(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);
    static void getChatRoomMembers(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);
    // The answer carries the login's tokens: it runs quietly, and only in
    // the client's own pages (the table's page check).
    static void getUserInfo(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);
    static void showChatHistory(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);
    static void openServiceChatSession(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);
    static void openSingleSession(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser);

    // The type code a page asks for that selects the session (1 to 5 and 7
    // by kind and organisation; 6 selects every session); 0 for sessions
    // only code 6 selects.
    static int typeCode(const ChatSession *session, int ownOrganId);
};
