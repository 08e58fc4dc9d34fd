#pragma once

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/OrganMemberBody.h"
#include "platform/core/BackgroundWorker.h"

// The chat with another organisation from a contacts page: its members are
// asked for on the global pool, and the reply, back on the receiver's slot,
// opens the chat with the first member listed.
class KXOrganChat
{
public:
    KXOrganChat() = delete;

    template<typename T>
    static void lookUp(int organId, T *receiver, void (T::*slot)(void *))
    {
        auto *response = new ApiResponse<OrganMemberBody>;
        BackgroundWorker::instance()->startWithSlot(
                [organId, response]() {
                    ApiService::instance()->getOrganMember(organId, 2, 0, response);
                    return response;
                },
                receiver, slot);
    }

    // Takes the reply (an ApiResponse<OrganMemberBody>*) and frees it. An
    // organisation without members has nobody to talk to: nothing opens.
    static void openWithFirstMember(void *response);
};
