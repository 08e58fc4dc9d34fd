#pragma once

#include "platform/core/ApiResponseHeader.h"

// Announces the header of every reply that a typed response reads, through
// ApiService::setReturnMessage, to the windows that show failures and
// remote-login notices. Kept apart from ApiService so that the response
// template need not include the service, which includes the responses.
class ApiResponseReporter
{
public:
    // Emits on the GUI thread: at once when called there, else queued to it
    // (the receivers are windows).
    static void report(const ApiResponseHeader &header);
};
