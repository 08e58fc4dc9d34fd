/*
 * Converts a LoginRespBody to and from a QVariantMap through one key table. Reading and writing
 * are not mirror images, because two of the rows are write-only.
 */
#include "business/api/records/LoginRespBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// domain and mucDomain appear in the map from toMap() but are not taken from the map given to
// loadMap(). A copy made by writing one record and loading another therefore lacks both, and code
// that needs them has to set them itself.
const RecordKeys<LoginRespBody> kLoginRespBodyKeys = {
    {QStringLiteral("user"), &LoginRespBody::user},
    {QStringLiteral("organ"), &LoginRespBody::organ},
    {QStringLiteral("organEmployee"), &LoginRespBody::organEmployee},
    {QStringLiteral("grpMember"), &LoginRespBody::grpMember},
    {QStringLiteral("grpInfo"), &LoginRespBody::grpInfo},
    {QStringLiteral("accessToken"), &LoginRespBody::accessToken},
    {QStringLiteral("imToken"), &LoginRespBody::imToken},
    {QStringLiteral("zibRoot"), &LoginRespBody::zibRoot},
    {QStringLiteral("spOrgId"), &LoginRespBody::spOrgId},
    {QStringLiteral("isCs"), &LoginRespBody::isCs},
    {QStringLiteral("grpId"), &LoginRespBody::grpId},
    {QStringLiteral("moduleVisible"), &LoginRespBody::moduleVisible},
    {QStringLiteral("domain"), &LoginRespBody::domain, RecordKey::WriteOnly},
    {QStringLiteral("mucDomain"), &LoginRespBody::mucDomain, RecordKey::WriteOnly},
    {QStringLiteral("csTelephone"), &LoginRespBody::csTelephone},
    {QStringLiteral("csWorkTime"), &LoginRespBody::csWorkTime},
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
