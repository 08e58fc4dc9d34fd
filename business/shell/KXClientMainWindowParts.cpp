#include "business/shell/KXClientMainWindowParts.h"

#include "business/chat/CMsgChatList.h"
#include "business/chat/CMsgChatPage.h"
#include "business/contacts/CFriendsInfoPage.h"
#include "business/shell/PushMessageReceiver.h"
#include "business/shell/TRVStart.h"

QWidget *KXClientMainWindowParts::createMessagePage()
{
    auto *page = new CMsgChatPage;
    QObject::connect(PushMessageReceiver::instance(), &PushMessageReceiver::messageReceived, page->chatList(),
                     &CMsgChatList::on_pushMessage);
    return page;
}

QWidget *KXClientMainWindowParts::createContactsPage()
{
    auto *page = new CFriendsInfoPage;
    QObject::connect(PushMessageReceiver::instance(), &PushMessageReceiver::messageReceived, page,
                     &CFriendsInfoPage::on_pushMessage);
    return page;
}

void KXClientMainWindowParts::setRestartArguments(const QStringList &arguments)
{
    TRV::restartArguments() = arguments;
}
