#include "business/conversation/UnionNameLookup.h"

#include "business/api/ApiService.h"
#include "business/context/ContextService.h"
#include "business/conversation/ChatSession.h"
#include "platform/core/BackgroundWorker.h"
#include "platform/core/IContextService.h"

#include <QHash>

namespace {

// The newest lookup of each session; written and read on the GUI thread only.
QHash<QString, UnionNameLookup *> &newestLookups()
{
    static QHash<QString, UnionNameLookup *> lookups;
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

UnionNameLookup::UnionNameLookup(const QString &sessionId, const QString &unionId)
    : m_sessionId(sessionId)
    , m_unionId(unionId)
{
}

void UnionNameLookup::start(const QString &sessionId, const QString &unionId)
{
    auto *lookup = new UnionNameLookup(sessionId, unionId);
    newestLookups().insert(sessionId, lookup);
    BackgroundWorker::instance()->startWithSlot([unionId] { return new QString(fetchUnionName(unionId)); },
                                                lookup, &UnionNameLookup::onReply);
}

void UnionNameLookup::onReply(std::unique_ptr<QString> name)
{
    deleteLater();
    const auto newest = newestLookups().constFind(m_sessionId);
    if (newest == newestLookups().cend() || newest.value() != this)
        return;
    newestLookups().erase(newest);
    ChatSession *session = ChatSession::getSession(m_sessionId);
    if (!name || name->isEmpty() || !session || session->unionId() != m_unionId || !session->unionName().isEmpty())
        return;
    session->setUnionName(*name);
    contextService()->OnUpdateSession(*session, KXSessionUpdate::DataEvent);
}
