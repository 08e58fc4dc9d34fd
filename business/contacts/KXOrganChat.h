#pragma once

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/OrganMemberBody.h"
#include "business/services/ReadAnswer.h"

#include <functional>
#include <memory>

class QObject;

// The chat with another organisation from a contacts page: its members are
// asked for on the global pool, and the reply, back on the receiver's slot,
// opens the chat with the first member listed. The user asked for the chat:
// a look-up that fails is told once, over the asking window while it shows,
// and the slot gets only a reply that read. stillShows, when given, tells
// whether the receiver still shows the organisation (a page that moves on
// opens no chat with the one it left).
class KXOrganChat
{
public:
    KXOrganChat() = delete;

    template<typename T>
    static void lookUp(int organId, T *receiver, void (T::*slot)(std::unique_ptr<ApiResponse<OrganMemberBody>>),
                       std::function<bool()> stillShows = {})
    {
        ReadAnswer answer = ReadAnswer::toldOver(receiver, QStringLiteral("企业成员"));
        if (stillShows)
            answer.about(std::move(stillShows));
        answer.fetchTo(
                [organId]() {
                    auto response = std::make_unique<ApiResponse<OrganMemberBody>>();
                    ApiService::instance()->getOrganMember(organId, 2, 0, response.get());
                    return response;
                },
                slot);
    }

    // An organisation without members has nobody to talk to: nothing opens.
    static void openWithFirstMember(std::unique_ptr<ApiResponse<OrganMemberBody>> reply, QObject *asker);
};
