#include "business/api/ApiResponseReporter.h"

#include "business/api/ApiService.h"
#include "support/kx_base/GuiThreadCall.h"

namespace ApiResponseReporterLocal {
thread_local int t_actionScopes = 0;
} // namespace ApiResponseReporterLocal

ApiResponseReporter::ActionScope::ActionScope()
{
    ++ApiResponseReporterLocal::t_actionScopes;
}

ApiResponseReporter::ActionScope::~ActionScope()
{
    --ApiResponseReporterLocal::t_actionScopes;
}

bool ApiResponseReporter::ActionScope::active()
{
    return ApiResponseReporterLocal::t_actionScopes > 0;
}

void ApiResponseReporter::report(const ApiResponseHeader &reported)
{
    ApiResponseHeader header(reported);
    if (ActionScope::active())
        header.setToldByAction(true);
    // The copy travels through our own hand-over, which the thread sanitizer
    // sees, not as the argument of a queued signal inside Qt's queue.
    callOnGuiThread([header] { emit ApiService::instance()->setReturnMessage(header); });
}
