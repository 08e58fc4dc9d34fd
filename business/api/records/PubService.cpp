/*
 * Converts a service answer, made up of return codes and bank card details, to and from a
 * QVariantMap through one table.
 */
#include "business/api/records/PubService.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Every member is a QString, so two swapped member pointers would compile and exchange their
// values unnoticed; check each key against the member beside it. The keys are all lower case
// except stackTraceMsg.
const RecordKeys<PubService> kPubServiceKeys = {
    {QStringLiteral("reqseq"), &PubService::reqseq},
    {QStringLiteral("reservedmsg"), &PubService::reservedmsg},
    {QStringLiteral("retcode"), &PubService::retcode},
    {QStringLiteral("retmsg"), &PubService::retmsg},
    {QStringLiteral("stackTraceMsg"), &PubService::stackTraceMsg},
    {QStringLiteral("bankcode"), &PubService::bankcode},
    {QStringLiteral("bankname"), &PubService::bankname},
    {QStringLiteral("cardname"), &PubService::cardname},
    {QStringLiteral("cardtype"), &PubService::cardtype},
    {QStringLiteral("desc"), &PubService::desc},
    {QStringLiteral("singleamount"), &PubService::singleamount},
    {QStringLiteral("yamount"), &PubService::yamount},
    {QStringLiteral("isbind"), &PubService::isbind},
};
} // namespace

QVariantMap PubService::toMap() const
{
    return kPubServiceKeys.toMap(*this);
}

void PubService::loadMap(const QVariantMap &map)
{
    kPubServiceKeys.load(map, *this);
}
