#pragma once

#include "business/api/ApiResponse.h"
#include "business/api/ApiResponseReporter.h"
#include "business/api/ApiService.h"
#include "business/api/records/OrganMemberBody.h"
#include "support/kx_base/LaterAnswer.h"

#include <memory>

class QObject;

// The chat with another organisation from a contacts page: its members are
// asked for on the global pool, and the reply, back on the receiver's slot,
// opens the chat with the first member listed. The user asked for the chat:
// a look-up that fails is told once, over the asking window while it shows.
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
                    // Its failure is told once, by openWithFirstMember.
                    const ApiResponseReporter::ActionScope toldHere;
                    ApiService::instance()->getOrganMember(organId, 2, 0, response);
                    return response;
                },
                slot);
    }

    // An organisation without members has nobody to talk to: nothing opens.
    // A failed reply opens nothing either and is told over asker's window.
    static void openWithFirstMember(std::unique_ptr<ApiResponse<OrganMemberBody>> reply, QObject *asker);
};
