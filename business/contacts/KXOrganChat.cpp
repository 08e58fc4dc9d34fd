#include "business/contacts/KXOrganChat.h"

#include "business/conversation/SessionOperations.h"
#include "business/context/DataContext.h"

#include <memory>

void KXOrganChat::openWithFirstMember(void *response)
{
    std::unique_ptr<ApiResponse<OrganMemberBody>> reply(static_cast<ApiResponse<OrganMemberBody> *>(response));
    if (!reply || !reply->isSuccess() || reply->getBody().employeeList.isEmpty())
        return;
    openUserChat(reply->getBody().employeeList.first().buId, DataContext::getMyself().buID, QString(), true);
}
