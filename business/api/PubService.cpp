/*
 * Converts a bank card service reply to and from a QVariantMap through one key table.
 */
#include "business/api/PubService.h"

#include "business/api/RecordKeys_p.h"

namespace {
// The result fields retcode and retmsg share one flat level with the card fields. The keys are
// mostly lower case but stackTraceMsg is not, and lookups are case sensitive.
const RecordKeys<PubService> kPubServiceKeys = {
    {"reqseq", &PubService::reqseq},
    {"reservedmsg", &PubService::reservedmsg},
    {"retcode", &PubService::retcode},
    {"retmsg", &PubService::retmsg},
    {"stackTraceMsg", &PubService::stackTraceMsg},
    {"bankcode", &PubService::bankcode},
    {"bankname", &PubService::bankname},
    {"cardname", &PubService::cardname},
    {"cardtype", &PubService::cardtype},
    {"desc", &PubService::desc},
    {"singleamount", &PubService::singleamount},
    {"yamount", &PubService::yamount},
    {"isbind", &PubService::isbind},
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
