#pragma once

#include "business/contacts/IContactsWindows.h"

// The contacts area's own windows behind the contacts pages' seam: the tag
// management page, the offline organisation dialogs, the friend-group
// chooser and the rows of an organisation search. Pages and dialogs of
// other areas go to the windows installed before (or the stand-ins).
// GUI thread only.
class KXContactsWindows : public IContactsWindows
{
public:
    // others: not owned, never null; serves what this class does not.
    explicit KXContactsWindows(IContactsWindows *others);

    // Installs one process-wide instance over what is installed now; later
    // calls do nothing.
    static void installOnce();

    QWidget *createPage(Page page) override;
    int chooseStaff(QWidget *parent, const QString &organId) override;
    int editOfflineOrgan(QWidget *parent, const QString &title, int groupId, const CimOrganInfo &organ,
                         const std::function<void()> &saved, QWidget *opener) override;
    int importOfflineOrgans(QWidget *parent) override;
    int showPayAccounts(QWidget *parent, int organId) override;
    bool chooseFriendGroup(QWidget *parent, const std::function<void(int groupId)> &followUp) override;
    bool chooseFriendGroupThen(QWidget *parent, const PendingFollowUp &followUp) override;
    QWidget *createFoundOrganRow(int organId, const QString &organName, int personal, bool strict,
                                 const QString &detail, int operatorType, const RowOperator &onOperator) override;
    void setFoundOrganRowState(QWidget *row, int operatorType) override;

private:
    IContactsWindows *m_others;
};
