#include "business/shell/KXClientMainWindowParts.h"

#include "business/chat/CChatViewBase.h"
#include "business/chat/CMsgChatList.h"
#include "business/chat/CMsgChatPage.h"
#include "business/chat/CMsgChatView.h"
#include "business/chat/ConversationViews.h"
#include "business/contacts/CFriendsInfoPage.h"
#include "business/contacts/IContactsWindows.h"
#include "business/contacts/KXContactsWindows.h"
#include "business/messages/Announcement.h"
#include "business/messages/BusiGroupMsgView.h"
#include "business/messages/DAKMsgView.h"
#include "business/messages/DealMsgView.h"
#include "business/messages/ServicePhoneWnd.h"
#include "business/messages/SystemMsgView.h"
#include "business/messages/ZIBMsgView.h"
#include "business/organisations/CDetailsPage.h"
#include "business/organisations/COrganizationPage.h"
#include "business/shell/KXSessionPageWindows.h"
#include "business/shell/PushMessageReceiver.h"
#include "business/shell/TRVStart.h"

namespace {

// The views the message page shows that other areas make: a conversation's
// chat page, the notice views, the announcement strip and the service
// hotline card.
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
    views.noticeView = [](int noticeType) -> QWidget * {
        switch (noticeType) {
        case 100:
            return new DealMsgView;
        case 200:
            return new BusiGroupMsgView;
        case 300:
            return new SystemMsgView;
        case 500:
            return new DAKMsgView;
        case 600:
            return new ZIBMsgView;
        default: {
            auto *placeholder = new QWidget;
            placeholder->setProperty("noticeType", noticeType);
            return placeholder;
        }
        }
    };
    views.loadNoticeHistory = [](int, QWidget *view) {
        if (auto *tree = qobject_cast<NoticeTreeView *>(view))
            tree->loadHistory();
        else if (auto *deal = qobject_cast<DealMsgView *>(view))
            deal->loadHistory();
        else if (auto *groups = qobject_cast<BusiGroupMsgView *>(view))
            groups->loadHistory();
    };
    views.announcement = [](QWidget *parent) { return new Announcement(parent); };
    views.updateAnnouncement = [](QWidget *strip) {
        if (auto *bar = qobject_cast<Announcement *>(strip))
            bar->UpdateAnnouncement();
    };
    views.servicePhoneWindow = [] { return new ServicePhoneWnd; };
    return views;
}

} // namespace

QWidget *KXClientMainWindowParts::createMessagePage()
{
    ConversationViews::install(clientViews());
    KXSessionPageWindows::install();
    auto *page = new CMsgChatPage;
    QObject::connect(PushMessageReceiver::instance(), &PushMessageReceiver::messageReceived, page->chatList(),
                     &CMsgChatList::on_pushMessage);
    return page;
}

QWidget *KXClientMainWindowParts::createContactsPage()
{
    KXContactsWindows::installOnce();
    IContactsWindows::setPageMaker(IContactsWindows::Page::Organisation, [] { return new COrganizationPage(7); });
    IContactsWindows::setOrganDetailsOpener([](QWidget *parent, int organId) {
        CDetailsPage details(parent);
        details.setOrganId(organId);
        details.exec();
    });
    auto *page = new CFriendsInfoPage;
    QObject::connect(PushMessageReceiver::instance(), &PushMessageReceiver::messageReceived, page,
                     &CFriendsInfoPage::on_pushMessage);
    return page;
}

void KXClientMainWindowParts::setRestartArguments(const QStringList &arguments)
{
    TRV::restartArguments() = arguments;
}
