#include "business/conversation/UnionNameLookup.h"

#include "business/api/ApiService.h"
#include "business/context/ContextService.h"
#include "business/conversation/ChatSession.h"
#include "platform/core/IContextService.h"
#include "support/kx_base/LaterAnswer.h"

#include <QHash>

namespace {

// The generation of each session's newest lookup; GUI thread only.
QHash<QString, quint64> &newestLookups()
{
    static QHash<QString, quint64> lookups;
    return lookups;
}

// The group's abbreviation from the session information of kind 3.
QString fetchUnionName(const QString &unionId)
{
    ApiResponse<SessionListBody> reply;
    ApiService::instance()->getSessionInfo({qMakePair(3, unionId)}, &reply);
    if (!reply.isSuccess() || reply.getBody().sessionInfoList.isEmpty())
        return QString();
    return reply.getBody().sessionInfoList.first().abbr;
}

} // namespace

void UnionNameLookup::start(const QString &sessionId, const QString &unionId)
{
    const quint64 mine = ++newestLookups()[sessionId];
    // The name is the session's data: applied whatever window asked for it.
    LaterAnswer().fetch([unionId] { return fetchUnionName(unionId); },
                        [sessionId, unionId, mine](const QString &name) {
                            const auto newest = newestLookups().constFind(sessionId);
                            if (newest == newestLookups().cend() || newest.value() != mine)
                                return;
                            newestLookups().erase(newest);
                            apply(sessionId, unionId, name);
                        },
                        [](const QString &) {});
}

void UnionNameLookup::apply(const QString &sessionId, const QString &unionId, const QString &name)
{
    ChatSession *session = ChatSession::getSession(sessionId);
    if (name.isEmpty() || !session || session->unionId() != unionId || !session->unionName().isEmpty())
        return;
    session->setUnionName(name);
    contextService()->OnUpdateSession(*session, KXSessionUpdate::DataEvent);
}
