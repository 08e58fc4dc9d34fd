#include "business/contacts/KXOrganChat.h"

#include "business/context/DataContext.h"
#include "business/conversation/SessionOperations.h"
#include "business/services/WriteAnswer.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/CReadFailedLine.h"

void KXOrganChat::openWithFirstMember(std::unique_ptr<ApiResponse<OrganMemberBody>> reply, QObject *asker)
{
    if (!reply)
        return;
    if (!reply->isSuccess()) {
        WriteAnswer::tell(asker, CReadFailedLine::failureText(QStringLiteral("企业成员"), WriteVerdict::of(*reply)));
        return;
    }
    if (reply->getBody().employeeList.isEmpty())
        return;
    openUserChat(reply->getBody().employeeList.first().buId, DataContext::getMyself().buID, QString(), true);
}
