/*
 * Builds conversation ids of two sorts. A new room gets a fresh name, requested from the active IM
 * account or made up locally, with a prefix for some kinds. A one-to-one chat gets an id computed
 * from the organisation and user numbers, so both ends arrive at the same one without agreeing on
 * it first; the versions taking buids look both users up in the roster and then apply that rule.
 */
#include "business/conversation/ChatSessionIds.h"

#include "business/conversation/ChatSession.h"
#include "business/conversation/RosterProvider.h"
#include "platform/core/IImAccountService.h"
#include "platform/facade/KXPlatform.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/services/KXConfiger.h"

#include <QThread>

#include <algorithm>

namespace {

// Puts the larger number first within each pair, ordering organisations and users separately.
// Organisations 7 and 12 with users 9 and 3 give "12_7_9_3".
QString orderedNumbers(int orgA, int orgB, int userA, int userB)
{
    return QStringLiteral("%1_%2_%3_%4")
        .arg(std::max(orgA, orgB))
        .arg(std::min(orgA, orgB))
        .arg(std::max(userA, userB))
        .arg(std::min(userA, userB));
}

bool resolvePair(const QString &buidA, const QString &buidB, KXUser **a, KXUser **b)
{
    *a = RosterProvider::instance()->getUser(buidA, QString(), false);
    *b = RosterProvider::instance()->getUser(buidB, QString(), false);
    // Both pointers are written even on failure, so either may be null unless this returns true.
    return *a && *b;
}

} // namespace

QString buildSessionId(int kind, const QString &groupId)
{
    QString name;
    if (std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService()) {
        if (im->IsActive())
            name = im->RequestUniqueRoomName();
    }
    // Also reached when the account is active but returns no name.
    if (name.isEmpty()) {
        name = KXUtils::createObjGuid();
        for (int i = 0; i < 3; ++i) {
            name += KXUtils::getRandChar();
            QThread::msleep(50);
        }
    }
    // The kind prefix goes in front of the finished address here, while the one-to-one ids carry
    // theirs inside the room name.
    const QString room = KXUtils::getRoomJid(name, KXConfiger::instance()->getMucDomain());
    switch (kind) {
    case SessionService:
        return QStringLiteral("tev_0_") + room;
    case SessionRoom:
        return QStringLiteral("tev_1_") + room;
    case SessionGroupRoom:
        return QStringLiteral("tev_3_") + groupId + QLatin1Char('_') + room;
    default:
        return room;
    }
}

QString organSessionIdOf(int orgA, int orgB, int userA, int userB)
{
    return KXUtils::getRoomJid(QStringLiteral("organ_0_") + orderedNumbers(orgA, orgB, userA, userB), KXConfiger::instance()->getMucDomain());
}

QString unionSessionIdOf(const QString &groupId, int orgA, int orgB, int userA, int userB)
{
    return KXUtils::getRoomJid(QStringLiteral("union_") + groupId + QLatin1Char('_')
                               + orderedNumbers(orgA, orgB, userA, userB), KXConfiger::instance()->getMucDomain());
}

QString buildOrganSessionId(const QString &buidA, const QString &buidB)
{
    KXUser *a = nullptr;
    KXUser *b = nullptr;
    if (!resolvePair(buidA, buidB, &a, &b))
        return QString();
    // An organisation id that is not a number counts as 0.
    return organSessionIdOf(a->getOrgId().toInt(), b->getOrgId().toInt(), a->getExtID(), b->getExtID());
}

QString buildUnionSessionId(const QString &groupId, const QString &buidA, const QString &buidB)
{
    KXUser *a = nullptr;
    KXUser *b = nullptr;
    if (!resolvePair(buidA, buidB, &a, &b))
        return QString();
    return unionSessionIdOf(groupId, a->getOrgId().toInt(), b->getOrgId().toInt(), a->getExtID(), b->getExtID());
}
