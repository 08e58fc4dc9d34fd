#include "business/shell/KXClientMainWindowParts.h"

#include "business/chat/CChatViewBase.h"
#include "business/chat/CMsgChatList.h"
#include "business/chat/CMsgChatPage.h"
#include "business/chat/CMsgChatView.h"
#include "business/chat/ConversationViews.h"
#include "business/contacts/CFriendsInfoPage.h"
#include "business/messages/ServicePhoneWnd.h"
#include "business/shell/PushMessageReceiver.h"
#include "business/shell/TRVStart.h"

namespace {

// The views the message page shows that other areas make: a conversation's
// chat page and the service hotline card.
ConversationViews clientViews()
{
    ConversationViews views;
    views.chatView = [](const QString &sessionId, QWidget *parent) { return new CMsgChatView(parent, sessionId); };
    views.setChatStick = [](QWidget *view, bool stick) {
        if (auto *chat = qobject_cast<CMsgChatView *>(view))
            chat->updateStickState(stick);
    };
    views.hideSendArea = [](QWidget *view) {
        if (auto *chat = qobject_cast<CChatViewBase *>(view))
            chat->hideSendArea();
    };
    views.focusInput = [](QWidget *view) {
        if (auto *chat = qobject_cast<CChatViewBase *>(view))
            chat->setEditFocus();
    };
    views.servicePhoneWindow = [] { return new ServicePhoneWnd; };
    return views;
}

} // namespace

QWidget *KXClientMainWindowParts::createMessagePage()
{
    ConversationViews::install(clientViews());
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
