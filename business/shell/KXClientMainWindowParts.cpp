/*
 * Connects areas of the client through registered callbacks, then builds the two main pages.
 * installWindows() hands factories and dialog openers to the contacts, organisation, notice and
 * conversation areas; createMessagePage() and createContactsPage() call it before constructing
 * their page and then subscribe to push messages. Several dialogs opened here follow one pattern:
 * wrap a page in KXModalDialog, set its data, and block in exec() until it is closed.
 */
#include "business/shell/KXClientMainWindowParts.h"

#include "business/chat/ApplyJoinChatDlg.h"
#include "business/chat/CChatViewBase.h"
#include "business/chat/CChooseobjecterPage.h"
#include "business/chat/CHistoryTranscriptView.h"
#include "business/chat/CMsgChatList.h"
#include "business/chat/CMsgChatPage.h"
#include "business/chat/CMsgChatView.h"
#include "business/chat/ConversationViews.h"
#include "business/contacts/CFriendsInfoPage.h"
#include "business/contacts/CTagPage.h"
#include "business/contacts/FriendTypePage.h"
#include "business/contacts/IContactsWindows.h"
#include "business/contacts/ImportCimPage.h"
#include "business/contacts/KXContactsWindows.h"
#include "business/hubs/PushMessageReceiver.h"
#include "business/messages/Announcement.h"
#include "business/messages/BusiGroupMsgItemWidget.h"
#include "business/messages/BusiGroupMsgView.h"
#include "business/messages/DAKMsgView.h"
#include "business/messages/DealMsgItemWidget.h"
#include "business/messages/DealMsgView.h"
#include "business/messages/INoticeWindows.h"
#include "business/messages/NoticeCardSupport.h"
#include "business/messages/PayAccountDlg.h"
#include "business/messages/ServicePhoneWnd.h"
#include "business/messages/SystemMsgView.h"
#include "business/messages/ZIBMsgView.h"
#include "business/organisations/BusiGroupDlg.h"
#include "business/organisations/CDetailsPage.h"
#include "business/organisations/CFriendAlliancePage.h"
#include "business/organisations/COrganizationPage.h"
#include "business/shell/CTRVWebMainWindow.h"
#include "business/shell/KXSessionPageWindows.h"
#include "business/shell/KXUnifiedToolsFrame.h"
#include "business/shell/TRVStart.h"
#include "ui/KXModalDialog.h"

#include <QPointer>

namespace {

// The views the message page shows that other areas make: a conversation's
// chat page, the notice views, the announcement strip and the service
// hotline card.
ConversationViews clientViews()
{
    ConversationViews views;
    views.chatView = [](const QString &sessionId, QWidget *parent) { return new CMsgChatView(parent, sessionId); };
    views.setChatStick = [](QWidget *view, bool stick) {
        // qobject_cast gives null for a null view or another class, and the call is then ignored.
        // Only CMsgChatView takes the stick state, while the two functions below accept whatever
        // derives from CChatViewBase.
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
            // An unlisted type still yields a widget, never null: 400, for instance, gives a plain
            // QWidget whose noticeType property is 400.
            auto *placeholder = new QWidget;
            placeholder->setProperty("noticeType", noticeType);
            return placeholder;
        }
        }
    };
    // The type number is ignored; the class of the view selects the call. A view that matches none
    // of the three, such as the placeholder above, is left as it is.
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
    views.historyTranscript = [](ChatSession *session, QWidget *parent) -> IHistoryTranscript * {
        return new CHistoryTranscriptView(session, parent);
    };
    return views;
}

} // namespace

namespace KXClientMainWindowPartsLocal {

void showOrganDetails(QWidget *parent, int organId)
{
    // The arrow reaches the wrapped page and the dot the dialog around it. The id has to be set
    // before exec(), which returns only after the dialog is closed.
    KXModalDialog<CDetailsPage> details(new CDetailsPage(parent));
    details->setOrganId(organId);
    details.exec();
}

// The business-group dialog as the notice actions drive it.
class BusiGroupDialog : public IBusiGroupDialog
{
public:
    BusiGroupDialog(const PushMessage &notice, int mode, bool handled, QWidget *parent)
        : m_dialog(new BusiGroupDlg(notice, mode, handled, parent))
    {
    }
    // If the parent has already destroyed the dialog, m_dialog is null and delete does nothing, so
    // it is not freed twice.
    ~BusiGroupDialog() override { delete m_dialog; }

    void setAgreementId(int id) override { m_dialog->setAgreementId(id); }
    void loadAgreement() override { m_dialog->loadAgreement(); }
    void showAnnouncement(const BusiGroupAd &announcement) override { m_dialog->showAnnouncement(announcement); }
    int getSelectedRole() const override { return m_dialog->getSelectedRole(); }
    // Can be asked after the parent took the dialog along; the answer is then false.
    bool agreementRowShown() const override { return m_dialog && m_dialog->agreementRowShown(); }
    int exec() override { return m_dialog->exec(); }

private:
    // Owned here; a parent deleted first takes it along, and the pointer
    // then reads null.
    QPointer<BusiGroupDlg> m_dialog;
};

class NoticeWindows : public INoticeWindows
{
public:
    std::unique_ptr<IBusiGroupDialog> makeBusiGroupDialog(const PushMessage &notice, int mode, bool handled,
                                                          QWidget *parent) override
    {
        return std::make_unique<BusiGroupDialog>(notice, mode, handled, parent);
    }
    void showOrganDetails(int organId, QWidget *parent) override
    {
        // The qualification is needed: a bare showOrganDetails would find this member, which hides
        // the free function and takes the arguments in the opposite order.
        KXClientMainWindowPartsLocal::showOrganDetails(parent, organId);
    }
};

// The import of offline customers hands them to the tools web window's
// page, whichever window is current when it does.
ImportCimPage::ToolsPage webToolsPage()
{
    ImportCimPage::ToolsPage page;
    page.exists = [] {
        CTRVWebMainWindow *window = getWebMainWindow();
        // True only when both the window and its tools frame exist. They are looked up on each
        // call, so no pointer is held between calls.
        return window && window->getToolsFrame();
    };
    // A script arriving while the window or frame is absent is dropped without notice; exists lets
    // a caller find out beforehand.
    page.run = [](const QString &script) {
        if (CTRVWebMainWindow *window = getWebMainWindow())
            if (KXUnifiedToolsFrame *frame = window->getToolsFrame())
                frame->executeJavaScript(script);
    };
    return page;
}

} // namespace KXClientMainWindowPartsLocal

// Both page makers run this, so each step has to tolerate being repeated.
void KXClientMainWindowParts::installWindows()
{
    namespace local = KXClientMainWindowPartsLocal;
    KXContactsWindows::installOnce();
    IContactsWindows::setPageMaker(IContactsWindows::Page::Organisation, [] { return new COrganizationPage(7); });
    // One page class serves both group lists; the constructor argument, 0 for managed and 1 for
    // joined, tells them apart.
    IContactsWindows::setPageMaker(IContactsWindows::Page::ManagedGroups, [] { return new CFriendAlliancePage(0); });
    IContactsWindows::setPageMaker(IContactsWindows::Page::JoinedGroups, [] { return new CFriendAlliancePage(1); });
    IContactsWindows::setOrganDetailsOpener(&local::showOrganDetails);
    ImportCimPage::setToolsPage(local::webToolsPage());
    IContactsWindows::setStaffChooser([](QWidget *parent, const QString &organId) {
        KXModalDialog<CChooseobjecterPage> chooser(new CChooseobjecterPage(parent));
        chooser->setOrganId(organId);
        return chooser.exec();
    });
    IContactsWindows::setPayAccountsShower([](QWidget *parent, int organId) {
        PayAccountDlg accounts(parent);
        accounts.initTable(organId);
        return accounts.exec();
    });

    COrganizationPage::Dialogs dialogs;
    dialogs.moveGroup = [](QWidget *parent, int currentGroupId, const COrganizationPage::Dialogs::FollowUp &followUp) {
        return FriendTypePage::chooseThen(1, currentGroupId, parent, followUp);
    };
    dialogs.editTags = [](QWidget *parent, int groupId, int organId, const std::function<void()> &jumpToTags,
                          const std::function<void()> &saved) {
        KXModalDialog<CTagPage> tags(new CTagPage(parent));
        // The page is both sender and context, so the connection ends with it. jumpToTags is
        // captured by copy and may be empty; calling an empty std::function would throw
        // std::bad_function_call.
        QObject::connect(tags.get(), &CTagPage::sgJumpToTagManager, tags.get(), [jumpToTags] {
            if (jumpToTags)
                jumpToTags();
        });
        tags->setOnSaved(saved);
        tags->setOrgan(groupId, organId);
        tags.exec();
    };
    COrganizationPage::installDialogs(dialogs);

    // install() gets a bare address, so the object must outlive this call; being static, it also
    // stays the same object when installWindows() runs again.
    static local::NoticeWindows noticeWindows;
    INoticeWindows::install(&noticeWindows);
    DealMsgItemWidget::setApplyPrompt([](QWidget *parent, bool alreadyApplied) {
        KXModalDialog<ApplyJoinChatDlg> prompt(new ApplyJoinChatDlg(parent));
        prompt->setAlreadyApplied(alreadyApplied);
        // Closing or rejecting the prompt counts as no; only Accepted gives true.
        return prompt.exec() == QDialog::Accepted;
    });
    BusiGroupMsgItemWidget::setIconFetch(&downloadNoticeIcon);
    ConversationViews::install(clientViews());
}

QWidget *KXClientMainWindowParts::createMessagePage()
{
    // Comes before the page exists, so that the factories are in place whenever it first asks for
    // a view.
    installWindows();
    KXSessionPageWindows::install();
    auto *page = new CMsgChatPage;
    // The chat list, not the page, is the receiver; Qt drops the connection when the list is
    // destroyed.
    QObject::connect(PushMessageReceiver::instance(), &PushMessageReceiver::messageReceived, page->chatList(),
                     &CMsgChatList::on_pushMessage);
    return page;
}

QWidget *KXClientMainWindowParts::createContactsPage()
{
    installWindows();
    auto *page = new CFriendsInfoPage;
    QObject::connect(PushMessageReceiver::instance(), &PushMessageReceiver::messageReceived, page,
                     &CFriendsInfoPage::on_pushMessage);
    return page;
}

void KXClientMainWindowParts::setRestartArguments(const QStringList &arguments)
{
    // restartArguments() yields something assignable, and the assignment replaces the whole list
    // rather than adding to it.
    TRV::restartArguments() = arguments;
}
