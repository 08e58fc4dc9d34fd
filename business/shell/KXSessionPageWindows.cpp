/*
 * Implements the windows the chat page asks for as free functions, collected by makers() into one
 * table that install() passes on. The choosing functions run a modal dialog and write their
 * results only when it is accepted. The others work on a plain QWidget pointer that the page
 * holds, and cast it back to the real type before using it.
 */
#include "business/shell/KXSessionPageWindows.h"

#include "business/chat/ChatRoomWidget.h"
#include "business/chat/ChatThemeDlg.h"
#include "business/chat/QuoteWnd.h"
#include "business/chat/SelQuoteUserDlg.h"
#include "business/chat/SelectUsersDlg.h"
#include "business/chat/TransferOrderDlg.h"
#include "business/organisations/CDetailsPage.h"
#include "ui/KXModalDialog.h"

#include <QDialog>

namespace KXSessionPageWindowsLocal {

// The type of the user-selection page that picks the members of a chat.
constexpr int kChatMembersPage = 11;

// Reuses the given page when it is a CDetailsPage. For null or another type it makes a new one
// under parent and leaves the old widget alone, so the caller must go on with the returned
// pointer.
QWidget *organDetails(QWidget *existing, QWidget *parent, int organId)
{
    auto *details = qobject_cast<CDetailsPage *>(existing);
    if (!details)
        details = new CDetailsPage(parent);
    details->setOrganId(organId);
    details->show();
    return details;
}

// Returns false on cancel and leaves choice as it was, so the caller may pass in one that already
// holds values.
bool chooseTransfer(QWidget *page, const TransferRequest &request, TransferChoice &choice)
{
    KXModalDialog<TransferOrderDlg> dialog(new TransferOrderDlg(request.mode, true, false, page));
    dialog->setExcludedUserIds(request.excludedUserIds);
    // The group matters only in this mode, and an id of 0 or less counts as no group. It is set,
    // like the excluded users, before loadTargets() runs.
    if (request.mode == TransferOrderDlg::GroupServiceMode && request.groupId > 0)
        dialog->setGroupId(request.groupId);
    dialog->loadTargets();
    dialog->setSessionId(request.sessionId);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice.userIds = dialog->selectedUserIds();
    choice.messageIds = dialog->selectedMessageIds();
    choice.kind = dialog->selectedKind();
    return true;
}

// An empty result means either a cancelled dialog or one accepted with nobody selected; the caller
// can't tell them apart. If several users are selected, the first is taken.
QString chooseQuoteUser(const QString &sessionId, QWidget *page)
{
    KXModalDialog<SelQuoteUserDlg> dialog(new SelQuoteUserDlg(sessionId, page));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog->selectedUserIds();
    return chosen.isEmpty() ? QString() : chosen.first();
}

QWidget *makeQuoteWindow(const QString &sessionId, QWidget *page)
{
    // A pop-up window in any case; the page as parent only ties its lifetime.
    return new QuoteWnd(sessionId, page);
}

// The window comes back as the plain QWidget that makeQuoteWindow() returned. Null or a widget of
// another type is ignored.
void fillQuoteWindow(QWidget *window, const QList<InquiryInfo> &inquiries)
{
    if (auto *quote = qobject_cast<QuoteWnd *>(window))
        quote->setInquiries(inquiries);
}

// userIds and title are outputs and change only on acceptance; defaultTitle goes to the dialog's
// page along with the union id.
bool chooseGroupChatUsers(QWidget *page, const QStringList &members, int unionId, const QString &defaultTitle,
                          QStringList &userIds, QString &title)
{
    KXModalDialog<SelectUsersDlg> dialog(new SelectUsersDlg(page));
    dialog->setMembers(members);
    dialog->loadPage(kChatMembersPage, unionId, defaultTitle);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    userIds = dialog->selectedUserIds();
    title = dialog->title();
    return true;
}

// The text is returned as the dialog gives it, with no check for an empty or unchanged title.
bool editChatTitle(QWidget *page, const QString &current, QString &title)
{
    KXModalDialog<ChatThemeDlg> dialog(new ChatThemeDlg(page));
    dialog->setTitle(QStringLiteral("编辑聊天主题"));
    dialog->setTheme(current);
    dialog->setOkButtonText(QStringLiteral("确定"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    title = dialog->theme();
    return true;
}

// Does nothing when the panel is null or isn't a ChatRoomWidget.
void refreshMembers(QWidget *panel, const QString &sessionId)
{
    if (auto *members = qobject_cast<ChatRoomWidget *>(panel))
        members->refreshMembers(sessionId);
}

} // namespace KXSessionPageWindowsLocal

// Every function of the namespace above has its entry here; a new one must be assigned here too,
// or the page won't get it.
SessionPageWindows KXSessionPageWindows::makers()
{
    SessionPageWindows windows;
    windows.organDetails = KXSessionPageWindowsLocal::organDetails;
    windows.chooseTransfer = KXSessionPageWindowsLocal::chooseTransfer;
    windows.chooseQuoteUser = KXSessionPageWindowsLocal::chooseQuoteUser;
    windows.makeQuoteWindow = KXSessionPageWindowsLocal::makeQuoteWindow;
    windows.fillQuoteWindow = KXSessionPageWindowsLocal::fillQuoteWindow;
    windows.chooseGroupChatUsers = KXSessionPageWindowsLocal::chooseGroupChatUsers;
    windows.editChatTitle = KXSessionPageWindowsLocal::editChatTitle;
    windows.refreshMembers = KXSessionPageWindowsLocal::refreshMembers;
    return windows;
}

void KXSessionPageWindows::install()
{
    SessionPageWindows::install(makers());
}
