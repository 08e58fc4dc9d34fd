#include "business/conversation/UnionNameLookup.h"

#include "business/api/ApiService.h"
#include "business/context/ContextService.h"
#include "business/conversation/ChatSession.h"
#include "business/services/ReadAnswer.h"
#include "business/services/Written.h"
#include "platform/core/IContextService.h"

#include <QHash>

namespace {

// The generation of each session's newest lookup; GUI thread only.
QHash<QString, quint64> &newestLookups()
{
    static QHash<QString, quint64> lookups;
    return lookups;
}

// The group's abbreviation from the session information of kind 3 (empty
// when the server has none).
Written<QString> fetchUnionName(const QString &unionId)
{
    ApiResponse<SessionListBody> reply;
    ApiService::instance()->getSessionInfo({qMakePair(3, unionId)}, &reply);
    Written<QString> name{WriteVerdict::of(reply), QString()};
    if (name.verdict.isAgreed() && !reply.getBody().sessionInfoList.isEmpty())
        name.value = reply.getBody().sessionInfoList.first().abbr;
    return name;
}

// Whether mine is the session's newest look-up, which it then ends.
bool endNewest(const QString &sessionId, quint64 mine)
{
    const auto newest = newestLookups().constFind(sessionId);
    if (newest == newestLookups().cend() || newest.value() != mine)
        return false;
    newestLookups().erase(newest);
    return true;
}

} // namespace

void UnionNameLookup::start(const QString &sessionId, const QString &unionId)
{
    const quint64 mine = ++newestLookups()[sessionId];
    // The name is the session's data: applied whatever window asked for it.
    // A failed read leaves the session's name as it is; the next look-up
    // (the session's details read again) asks again.
    ReadAnswer::quiet(nullptr, "the session keeps the name it shows, without its group's")
            .onFailure([sessionId, mine](const WriteVerdict &) { endNewest(sessionId, mine); })
            .fetch([unionId] { return fetchUnionName(unionId); },
                   [sessionId, unionId, mine](const Written<QString> &name) {
                       if (endNewest(sessionId, mine))
                           apply(sessionId, unionId, name.value);
                   },
                   [](const Written<QString> &) {});
}

void UnionNameLookup::apply(const QString &sessionId, const QString &unionId, const QString &name)
{
    ChatSession *session = ChatSession::getSession(sessionId);
    if (name.isEmpty() || !session || session->unionId() != unionId || !session->unionName().isEmpty())
        return;
    session->setUnionName(name);
    contextService()->OnUpdateSession(*session, KXSessionUpdate::DataEvent);
}
