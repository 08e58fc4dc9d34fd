#include "business/api/ApiResponseReporter.h"

#include "business/api/ApiService.h"
#include "support/kx_base/GuiThreadCall.h"

void ApiResponseReporter::report(const ApiResponseHeader &header)
{
    // The copy travels through our own hand-over, which the thread sanitizer
    // sees, not as the argument of a queued signal inside Qt's queue.
    callOnGuiThread([header] { emit ApiService::instance()->setReturnMessage(header); });
}
