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
    // A header reported on a thread inside an ActionScope is marked told by
    // its action (see ApiResponseHeader::isToldByAction).
    static void report(const ApiResponseHeader &header);

    // While one lives, the replies read on this thread belong to a write
    // action that tells the user of its failure itself. Scopes nest.
    class ActionScope
    {
    public:
        ActionScope();
        ~ActionScope();
        ActionScope(const ActionScope &) = delete;
        ActionScope &operator=(const ActionScope &) = delete;
        static bool active();
    };
};
