#include "business/api/ApiResponseReporter.h"

ApiResponseReporter::ApiResponseReporter()
{
    qRegisterMetaType<ApiResponseHeader>("ApiResponseHeader");
}

ApiResponseReporter *ApiResponseReporter::instance()
{
    static ApiResponseReporter reporter;
    return &reporter;
}

void ApiResponseReporter::report(const ApiResponseHeader &header)
{
    emit setReturnMessage(header);
}
