#include "business/contacts/KXOrganChat.h"

#include "business/context/DataContext.h"
#include "business/conversation/SessionOperations.h"

void KXOrganChat::openWithFirstMember(std::unique_ptr<ApiResponse<OrganMemberBody>> reply, QObject *)
{
    // A failed look-up was told by lookUp(); what comes here read.
    if (!reply || !reply->isSuccess() || reply->getBody().employeeList.isEmpty())
        return;
    openUserChat(reply->getBody().employeeList.first().buId, DataContext::getMyself().buID, QString(), true);
}
