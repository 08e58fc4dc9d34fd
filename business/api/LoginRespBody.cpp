/*
 * Converts LoginRespBody to and from a map through one table; the resulting map holds accessToken
 * and imToken, so it is as confidential as they are.
 */
#include "business/api/LoginRespBody.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Both domain and mucDomain are marked WriteOnly, unlike the other rows, so do not expect loadMap
// to restore them from a map that toMap made.
const RecordKeys<LoginRespBody> kLoginRespBodyKeys = {
    {"user", &LoginRespBody::user},
    {"organ", &LoginRespBody::organ},
    {"organEmployee", &LoginRespBody::organEmployee},
    {"grpMember", &LoginRespBody::grpMember},
    {"grpInfo", &LoginRespBody::grpInfo},
    {"accessToken", &LoginRespBody::accessToken},
    {"imToken", &LoginRespBody::imToken},
    {"zibRoot", &LoginRespBody::zibRoot},
    {"spOrgId", &LoginRespBody::spOrgId},
    {"isCs", &LoginRespBody::isCs},
    {"grpId", &LoginRespBody::grpId},
    {"moduleVisible", &LoginRespBody::moduleVisible},
    {"domain", &LoginRespBody::domain, RecordKey::WriteOnly},
    {"mucDomain", &LoginRespBody::mucDomain, RecordKey::WriteOnly},
    {"csTelephone", &LoginRespBody::csTelephone},
    {"csWorkTime", &LoginRespBody::csWorkTime},
};
} // namespace

QVariantMap LoginRespBody::toMap() const
{
    return kLoginRespBodyKeys.toMap(*this);
}

void LoginRespBody::loadMap(const QVariantMap &map)
{
    kLoginRespBodyKeys.load(map, *this);
}
