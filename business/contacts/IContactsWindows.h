#pragma once

#include <QString>

#include <functional>

class QWidget;
struct CimOrganInfo;

// The windows that the contacts pages open but do not own the code of: the
// tag and business-group pages, the organisation page, the dialogs of the
// offline organisations and of staff choice, the friend-group chooser and
// the rows of an organisation search. The client installs its
// implementation at start-up; until then (and in tests that install none)
// pages are empty placeholders, dialogs are rejected at once and rows show
// only the name, the detail and the action.
//
// The contacts page reaches the pages it gets here by the names of their
// signals and slots, each used only when the page has it:
//   tag page:            slot apiGetTagList()
//   business groups:     slot InitBusinessGroupPage(), signal sgUpdateCount(int,int)
//   organisation page:   slot loadOrganInfo(int groupId, int organId), signals
//                        sgUpdateGroupMember(), sgJumpTagPage(), sgJumpGroupPage(int)
// GUI thread only.
class IContactsWindows
{
public:
    enum class Page { Tags, ManagedGroups, JoinedGroups, Organisation };

    virtual ~IContactsWindows() = default;

    // A new page without parent; never null.
    virtual QWidget *createPage(Page page) = 0;

    // Modal dialogs with parent; each returns what QDialog::exec returned.
    virtual int chooseStaff(QWidget *parent, const QString &organId) = 0;
    // 1 only after the organisation was saved. saved runs on the window
    // thread whenever the server took the organisation, also after the
    // dialog was ended before the answer: the caller reloads its list there.
    // opener (may be null) stays disabled while a save is out, so that the
    // user cannot open the dialog again and save the same organisation twice.
    virtual int editOfflineOrgan(QWidget *parent, const QString &title, int groupId, const CimOrganInfo &organ,
                                 const std::function<void()> &saved, QWidget *opener) = 0;
    virtual int importOfflineOrgans(QWidget *parent) = 0;
    virtual int showPayAccounts(QWidget *parent, int organId) = 0;

    // Runs the chooser of the own friend group (the trade relation of a new
    // friend). When a group was chosen, calls followUp with its id while the
    // chooser still exists, so the chooser sees the reply of the call that
    // followUp makes, and returns true.
    virtual bool chooseFriendGroup(QWidget *parent, const std::function<void(int groupId)> &followUp) = 0;
    // The same for a follow-up whose call answers later (a background
    // request): the chooser, hidden, lives on until followUp's done() runs,
    // which the caller does once that call's reply has been reported.
    using PendingFollowUp = std::function<void(int groupId, const std::function<void()> &done)>;
    virtual bool chooseFriendGroupThen(QWidget *parent, const PendingFollowUp &followUp);

    // A row of an organisation search, without parent. operatorType picks
    // what the row offers: 1 (and unknown values) the button "添加", 6 the
    // button "沟通", 0, 2 and 3 a state text; the own organisation's row
    // offers nothing. A click calls onOperator with 0 for "添加" or 1 for
    // "沟通", and the organisation id.
    using RowOperator = std::function<void(QWidget *row, int type, int organId)>;
    virtual QWidget *createFoundOrganRow(int organId, const QString &organName, int personal, bool strict,
                                         const QString &detail, int operatorType, const RowOperator &onOperator) = 0;
    virtual void setFoundOrganRowState(QWidget *row, int operatorType) = 0;

    // Not owned; null restores the built-in stand-ins.
    static void install(IContactsWindows *windows);
    static IContactsWindows *current(); // never null

    // Windows of the areas that build on the contacts, which this folder
    // cannot name: the client hands in their makers at start-up. The
    // built-in stand-ins make a page with the maker of its kind (a
    // placeholder without one).
    using PageMaker = std::function<QWidget *()>;
    static void setPageMaker(Page page, const PageMaker &maker);
    // Runs the details window of the organisation modally over parent;
    // nothing until an opener is set.
    using OrganDetailsOpener = std::function<void(QWidget *parent, int organId)>;
    static void setOrganDetailsOpener(const OrganDetailsOpener &opener);
    static void showOrganDetails(QWidget *parent, int organId);
    // Runs the staff chooser of organId; the built-in stand-ins reject at
    // once until a chooser is set.
    using StaffChooser = std::function<int(QWidget *parent, const QString &organId)>;
    static void setStaffChooser(const StaffChooser &chooser);
    // Runs the payment accounts of an offline organisation; the built-in
    // stand-ins reject at once until a shower is set.
    using PayAccountsShower = std::function<int(QWidget *parent, int organId)>;
    static void setPayAccountsShower(const PayAccountsShower &shower);
};
