/*
 * Serves the contacts pages' window requests either with this area's own widgets and dialogs or by
 * passing them on to the implementation that was installed before. The dialog methods build the
 * dialog, set it up, then run it modally and block in exec() until it closes, so all set-up has to
 * come before that call. The object keeps no state but the pointer to the earlier implementation,
 * which forms a chain.
 */
#include "business/contacts/KXContactsWindows.h"

#include "business/api/records/CimOrganInfo.h"
#include "business/contacts/AddOfflineOrgan.h"
#include "business/contacts/CAddFriendItemWidget.h"
#include "business/contacts/CTagManagePage.h"
#include "business/contacts/FriendTypePage.h"
#include "business/contacts/ImportCimPage.h"
#include "ui/KXModalDialog.h"

KXContactsWindows::KXContactsWindows(IContactsWindows *others) : m_others(others) {}

void KXContactsWindows::installOnce()
{
    // The static is built on the first call only, so it captures what was current before this
    // object took over. Reading current() again after install would yield this object itself, and
    // forwarding would recurse without end.
    static KXContactsWindows windows(IContactsWindows::current());
    IContactsWindows::install(&windows);
}

QWidget *KXContactsWindows::createPage(Page page)
{
    if (page == Page::Tags)
        return new CTagManagePage;
    return m_others->createPage(page);
}

int KXContactsWindows::chooseStaff(QWidget *parent, const QString &organId)
{
    return m_others->chooseStaff(parent, organId);
}

int KXContactsWindows::editOfflineOrgan(QWidget *parent, const QString &title, int groupId,
                                        const CimOrganInfo &organ, const std::function<void()> &saved,
                                        QWidget *opener)
{
    KXModalDialog<AddOfflineOrgan> dialog(new AddOfflineOrgan(parent));
    dialog->setCimOrgan(groupId, organ);
    dialog->setOnSaved(saved);
    dialog->holdWhileSaving(opener);
    // An empty title leaves the dialog with the title it already has.
    if (!title.isEmpty())
        dialog->setTitle(title);
    return dialog.exec();
}

int KXContactsWindows::importOfflineOrgans(QWidget *parent)
{
    KXModalDialog<ImportCimPage> dialog(new ImportCimPage(parent));
    return dialog.exec();
}

int KXContactsWindows::showPayAccounts(QWidget *parent, int organId)
{
    return m_others->showPayAccounts(parent, organId);
}

bool KXContactsWindows::chooseFriendGroup(QWidget *parent, const std::function<void(int)> &followUp)
{
    KXModalDialog<FriendTypePage> dialog(new FriendTypePage(0, 0, parent));
    // Any result but Accepted returns false without calling followUp.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The chooser stays until the follow-up call returned, so it sees that reply's hints.
    followUp(dialog->currentGroupId());
    return true;
}

bool KXContactsWindows::chooseFriendGroupThen(QWidget *parent, const PendingFollowUp &followUp)
{
    return FriendTypePage::chooseThen(0, 0, parent, followUp);
}

QWidget *KXContactsWindows::createFoundOrganRow(int organId, const QString &organName, int personal, bool strict,
                                                const QString &detail, int operatorType,
                                                const RowOperator &onOperator)
{
    auto *row = new CAddFriendItemWidget(organId, organName, personal, strict, detail, operatorType);
    // With the row as context the connection ends with the row, so the captured pointer is not
    // used after it is gone. The handler is captured by value because the parameter is only a
    // reference.
    QObject::connect(row, &CAddFriendItemWidget::sgItemOperator, row,
                     [row, onOperator](CAddFriendItemType type, int itemId) { onOperator(row, int(type), itemId); });
    return row;
}

// The cast gives null for a row of another class, which then goes to the earlier implementation.
void KXContactsWindows::setFoundOrganRowState(QWidget *row, int operatorType)
{
    if (auto *found = qobject_cast<CAddFriendItemWidget *>(row))
        found->setOperatorType(operatorType);
    else
        m_others->setFoundOrganRowState(row, operatorType);
}
