#include "business/api/ApiResponseReporter.h"

#include "business/api/ApiService.h"

void ApiResponseReporter::report(const ApiResponseHeader &header)
{
    emit ApiService::instance()->setReturnMessage(header);
}
