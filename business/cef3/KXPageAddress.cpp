/*
 * Supplies the pieces that page frames join into an address, in the order base, local prefix,
 * route, user query.
 */
#include "business/cef3/KXPageAddress.h"

#include "business/context/RunConfig.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/KXTools.h"
#include "platform/services/KXConfiger.h"

#include <QUrl>

QString KXPageAddress::base()
{
    return KXConfiger::instance()->getBusinessBaseUrl();
}

QString KXPageAddress::localPrefix(const QString &page)
{
    if (!KXTools::isLocalServerRunning())
        return QString();
    // With the folder "web" and the page "news.html#" this gives "/static/web/dist/news.html#", so
    // a route appended next lands in the fragment.
    return QStringLiteral("/static/%1/dist/%2").arg(TRV::RunConfig::instance()->webPackagePath(), page);
}

QString KXPageAddress::userQuery()
{
    return KXBusiUtils::getUserParamsForUrl(QUrl(base()));
}
