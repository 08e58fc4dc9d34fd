#include "business/api/PubService.h"

#include "business/api/RecordConvert_p.h"

QVariantMap PubService::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("reqseq"), reqseq);
    map.insert(QStringLiteral("reservedmsg"), reservedmsg);
    map.insert(QStringLiteral("retcode"), retcode);
    map.insert(QStringLiteral("retmsg"), retmsg);
    map.insert(QStringLiteral("stackTraceMsg"), stackTraceMsg);
    map.insert(QStringLiteral("bankcode"), bankcode);
    map.insert(QStringLiteral("bankname"), bankname);
    map.insert(QStringLiteral("cardname"), cardname);
    map.insert(QStringLiteral("cardtype"), cardtype);
    map.insert(QStringLiteral("desc"), desc);
    map.insert(QStringLiteral("singleamount"), singleamount);
    map.insert(QStringLiteral("yamount"), yamount);
    map.insert(QStringLiteral("isbind"), isbind);
    return map;
}

void PubService::loadMap(const QVariantMap &map)
{
    reqseq = map.value(QStringLiteral("reqseq")).toString();
    reservedmsg = map.value(QStringLiteral("reservedmsg")).toString();
    retcode = map.value(QStringLiteral("retcode")).toString();
    retmsg = map.value(QStringLiteral("retmsg")).toString();
    stackTraceMsg = map.value(QStringLiteral("stackTraceMsg")).toString();
    bankcode = map.value(QStringLiteral("bankcode")).toString();
    bankname = map.value(QStringLiteral("bankname")).toString();
    cardname = map.value(QStringLiteral("cardname")).toString();
    cardtype = map.value(QStringLiteral("cardtype")).toString();
    desc = map.value(QStringLiteral("desc")).toString();
    singleamount = map.value(QStringLiteral("singleamount")).toString();
    yamount = map.value(QStringLiteral("yamount")).toString();
    isbind = map.value(QStringLiteral("isbind")).toString();
}
