#include "business/context/RunConfig.h"

#include "platform/services/KXConfiger.h"

namespace TRV {

RunConfig *RunConfig::instance()
{
    static RunConfig config;
    return &config;
}

QString RunConfig::appCode()
{
    const QString code = KXConfiger::instance()->getValue(QStringLiteral("AppCode"));
    return code.isEmpty() ? QStringLiteral("TRV") : code;
}

} // namespace TRV
