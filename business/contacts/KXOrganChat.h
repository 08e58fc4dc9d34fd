#pragma once

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/OrganMemberBody.h"
#include "support/kx_base/LaterAnswer.h"

#include <memory>

// The chat with another organisation from a contacts page: its members are
// asked for on the global pool, and the reply, back on the receiver's slot,
// opens the chat with the first member listed.
class KXOrganChat
{
public:
    KXOrganChat() = delete;

    template<typename T>
    static void lookUp(int organId, T *receiver, void (T::*slot)(std::unique_ptr<ApiResponse<OrganMemberBody>>))
    {
        auto *response = new ApiResponse<OrganMemberBody>;
        LaterAnswer(receiver).fetchTo(
                [organId, response]() {
                    ApiService::instance()->getOrganMember(organId, 2, 0, response);
                    return response;
                },
                slot);
    }

    // An organisation without members, or a failed or missing reply, has
    // nobody to talk to: nothing opens.
    static void openWithFirstMember(std::unique_ptr<ApiResponse<OrganMemberBody>> reply);
};
