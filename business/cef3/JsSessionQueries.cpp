/*
 * Answers a page's queries about the listed sessions, a room's members and the logged-in account,
 * and opens chat history or the service session. The two list queries copy what they need out of
 * the sessions first, let RosterProvider resolve the users, and build their JSON in a callback
 * that looks those users up again. The account query answers at once. A missing room id, or a room
 * the context does not hold, is told in a message box, and the page's callback is then not called.
 */
#include "business/cef3/JsSessionQueries.h"

#include "business/api/records/LoginRespBody.h"
#include "business/cef3/JsOperations.h"
#include "business/cef3/KXBrowserFrame.h"
#include "business/context/DataContext.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/ListedSessions.h"
#include "business/conversation/RosterProvider.h"
#include "business/conversation/SessionOperations.h"
#include "business/services/BeiJingTime.h"
#include "business/services/WriteAnswer.h"
#include "platform/core/KXEventMessage.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/services/KXConfiger.h"
#include "support/kx_base/LaterAnswer.h"
#include "ui/CKXMessageBox.h"

#include <QBuffer>
#include <QDate>
#include <QPixmap>
#include <QPointer>
#include <QSet>

namespace {

const QString kJsSessionQueriesErrorTitle = QStringLiteral("错误提示");
// The code in a page's "types" that switches the filter off. typeCode() never returns it, so it
// cannot collide with a session kind.
constexpr int kEveryCode = 6;

void jsSessionQueriesShowBox(const QString &text)
{
    CKXMessageBox::information(nullptr, kJsSessionQueriesErrorTitle, text, CKXMessageBox::Ok, CKXMessageBox::Ok, true);
}

QString jsSessionQueriesRoomAddress(const QString &roomId)
{
    return KXUtils::getRoomJid(roomId, KXConfiger::instance()->getMucDomain());
}

// The session picture as the page shows it; the picture is a GUI-thread
// object, so this runs before the answer's task.
QString avatarOf(const ChatSession *session)
{
    // The buffer writes straight into jpg, so jpg is declared first and outlives it. The result is
    // a data URI, which the page can use as an image source without another request.
    QByteArray jpg;
    QBuffer buffer(&jpg);
    buffer.open(QIODevice::WriteOnly);
    session->getPic().save(&buffer, "JPG", 90);
    return QStringLiteral("data:image/jpg;base64,") + QString::fromLatin1(jpg.toBase64());
}

// Copies a session's fields into plain values, so that the later answer needs no session pointer,
// which may be gone by then.
QVariantMap sessionEntry(ChatSession *session, const QString &mucDomain, const QString &avatar)
{
    QVariantMap entry;
    entry.insert(QStringLiteral("sessionId"), KXUtils::getRoomJid(session->getID(), mucDomain));
    entry.insert(QStringLiteral("title"), session->showTitle());
    entry.insert(QStringLiteral("union"), session->unionName());
    entry.insert(QStringLiteral("targetUID"), session->userDBId());
    // Without a picture the key is left out, not sent empty.
    if (!avatar.isEmpty())
        entry.insert(QStringLiteral("avatar"), avatar);
    return entry;
}

// The peer's fields, once the context holds the peer; GUI thread.
void addPeer(QVariantMap &entry, int dbId, const QString &buid)
{
    // Looked up again at answer time, since the resolve may have added the user. If the peer is
    // still unknown, the entry goes out without the four target fields below.
    KXUser *peer = RosterProvider::instance()->knownUserByDbId(dbId);
    if (!peer)
        return;
    entry.insert(QStringLiteral("targetNick"), peer->getNick());
    entry.insert(QStringLiteral("targetOName"), peer->getOrgName());
    // The session's own buid wins; the peer's id only fills in when the session has none.
    entry.insert(QStringLiteral("targetBuId"), buid.isEmpty() ? peer->getID() : buid);
    entry.insert(QStringLiteral("targetOID"), peer->getOrgId());
}

} // namespace

// Maps a session to the code pages filter by. The own organisation gets a code apart from other
// organisations: with ownOrganId 12, an organ session of "12" gives 7 and one of "15" gives 1.
// Kinds not listed give 0.
int JsSessionQueries::typeCode(const ChatSession *session, int ownOrganId)
{
    switch (session->busiType()) {
    case SessionOrgan:
        return session->organId().toInt() == ownOrganId ? 7 : 1;
    case SessionUnion:
        return 2;
    case SessionRoom:
    case SessionGroupRoom:
        return 3;
    case SessionGroupService:
        return 4;
    case SessionService:
        return 5;
    default:
        return 0;
    }
}

void JsSessionQueries::getSessions(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser)
{
    QSet<int> codes;
    for (const QVariant &code : params.value(QStringLiteral("types")).toList())
        codes.insert(code.toInt());
    // No "types", or an empty list, means every session, as does a list holding 6: [2, 6] lists
    // all, [1, 7] only organ sessions. An entry that is not a number converts to 0 and so selects
    // the kinds typeCode() does not list.
    const bool every = codes.isEmpty() || codes.contains(kEveryCode);
    const int ownOrgan = IChatShell::current()->myself().organId;

    // The entries are taken here as values; peers the context lacks are
    // fetched on the pool, and the answer follows on this thread.
    const QString mucDomain = KXConfiger::instance()->getMucDomain();
    // Three parallel lists: index i is the same session in each. The skip in the loop therefore
    // comes before the first append, and a peer id that is no number still takes its place as 0.
    QList<QVariantMap> entries;
    QList<int> peers;
    QStringList peerBuids;
    for (ChatSession *session : listedSessions()) {
        if (!session || (!every && !codes.contains(typeCode(session, ownOrgan))))
            continue;
        const SessionBusiType kind = session->busiType();
        const bool room = kind == SessionRoom || kind == SessionGroupRoom;
        entries << sessionEntry(session, mucDomain, room ? avatarOf(session) : QString());
        peers << session->userDBId().toInt();
        peerBuids << session->buid();
    }
    const QString callback = params.value(QStringLiteral("callback")).toString();
    // The answer runs after this call has returned, so it holds the table by pointer and the lists
    // by value. The table must still exist then.
    JsOperations *answering = &table;
    // The users fetched are filed whatever became of the page; the answer
    // reaches only a frame that still lives (a page dialog may have closed).
    const auto answer = [answering, browser, callback, entries, peers, peerBuids] {
        QVariantList found;
        for (int i = 0; i < entries.size(); ++i) {
            QVariantMap entry = entries.at(i);
            addPeer(entry, peers.at(i), peerBuids.at(i));
            found << entry;
        }
        answering->answerJson(browser, callback, found);
    };
    const auto answered = LaterAnswer(browser).answer<>([] {}, answer);
    // Peers are known by database id here, hence the second list; getChatRoomMembers passes member
    // ids in the first.
    RosterProvider::instance()->resolveUsers({}, peers, answered);
}

void JsSessionQueries::getChatRoomMembers(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser)
{
    const QString roomId = params.value(QStringLiteral("roomId")).toString();
    if (roomId.isEmpty()) {
        jsSessionQueriesShowBox(QStringLiteral("获取聊天室成员缺少参数roomId"));
        return;
    }
    ChatSession *session = ChatSession::getSession(jsSessionQueriesRoomAddress(roomId));
    if (!session) {
        jsSessionQueriesShowBox(QStringLiteral("获取聊天室成员失败，无聊天室roomId"));
        return;
    }
    // Members the context lacks are fetched on the pool; the answer follows
    // on this thread.
    const QStringList members = session->members();
    const QString callback = params.value(QStringLiteral("callback")).toString();
    JsOperations *answering = &table;
    const auto answered = LaterAnswer(browser).answer<>([] {}, [answering, browser, callback, members] {
        QVariantList entries;
        for (const QString &id : members) {
            // A member still unknown after the resolve is left out, so the answer can be shorter
            // than the room's member list; the order is kept.
            KXUser *user = RosterProvider::instance()->knownUser(id);
            if (!user)
                continue;
            // "buId" is the id as the room lists it, not the one the user object reports.
            entries << QVariantMap{{QStringLiteral("userId"), user->getExtID()},
                                   {QStringLiteral("buId"), id},
                                   {QStringLiteral("nick"), user->getNick()},
                                   {QStringLiteral("organId"), user->getOrgId()},
                                   {QStringLiteral("organAbbr"), user->getOrgsName()},
                                   {QStringLiteral("organName"), user->getOrgName()}};
        }
        answering->answerJson(browser, callback, entries);
    });
    RosterProvider::instance()->resolveUsers(members, {}, answered);
}

void JsSessionQueries::getUserInfo(JsOperations &table, const QVariantMap &params, KXBrowserFrame *browser)
{
    // Works on a local copy: the introductions are dropped from the answer, and both domains are
    // taken from the configuration, replacing whatever the login response held.
    LoginRespBody login = DataContext::getLoginResp();
    login.organ.introduction.clear();
    login.grpInfo.introduction.clear();
    login.domain = KXConfiger::instance()->getDomain();
    login.mucDomain = KXConfiger::instance()->getMucDomain();
    table.answerJson(browser, params.value(QStringLiteral("callback")).toString(), login.toMap(), true);
}

void JsSessionQueries::showChatHistory(JsOperations &, const QVariantMap &params, KXBrowserFrame *)
{
    const QString roomId = params.value(QStringLiteral("roomId")).toString();
    if (roomId.isEmpty()) {
        jsSessionQueriesShowBox(QStringLiteral("php 查看聊天记录缺少参数roomId"));
        return;
    }
    const QString date = params.value(QStringLiteral("date")).toString();
    // Without a date the history opens on the current day in Beijing time. A given date must look
    // like "2024-03-05"; other text yields an invalid QDate, which is passed on as it is.
    const QDate day = date.isEmpty() ? BeiJingTime::today() : QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    showHistoryRecord(jsSessionQueriesRoomAddress(roomId), day, params.value(QStringLiteral("title")).toString());
}

void JsSessionQueries::openServiceChatSession(JsOperations &, const QVariantMap &, KXBrowserFrame *browser)
{
    // No room to be had is said, over the page while it lives.
    const QPointer<KXBrowserFrame> page(browser);
    // Unlike the list queries, this answer is not tied to the page: the session is shown even if
    // the page has closed meanwhile. The QPointer turns null in that case, so no dangling frame
    // reaches the failure message.
    getServiceSession(LaterAnswer().answer<const QString &>(
            [page](const QString &sessionId) {
                if (sessionId.isEmpty()) {
                    WriteAnswer::tell(page, QStringLiteral("客服会话打开失败，请稍后重试。"));
                    return;
                }
                KXEventMessage message;
                message.setID(sessionId);
                IChatShell::current()->notifyUIEvent(IChatShell::ShowSession, message);
            },
            [](const QString &) {}));
}

// Only tells the user that the operation is no longer in service; it reads no parameter and does
// not answer the page.
void JsSessionQueries::openSingleSession(JsOperations &, const QVariantMap &, KXBrowserFrame *)
{
    jsSessionQueriesShowBox(QStringLiteral("openSingleSession接口已失效！"));
}
