#pragma once

#include "business/api/records/SimpleOrgan.h"

#include <QFrame>
#include <QList>

#include <memory>

class CFriendGroupItem;
class CListItemWidget;
class CLineEditSearch;
class CReadFailedLine;
class CStyleSheetStackedWidget;
class QButtonGroup;
class QSpacerItem;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class WriteVerdict;
struct OrganGroups;
template<typename T>
class ApiResponse;
struct SimpleOrganBody;

// The left column of the contacts tab: a search box over a stack of the menu
// entries (page 0) and the friend organisations matching the search (page 1).
// sgItemSelect carries an entry id (1 add friend, 2 tags, 3 managed business
// groups, 4 joined business groups, 5 collected merchants, else a contact
// group id), or, while isSearching(), the id of the organisation clicked.
//
// A search result row gets its row widget (the tree's itemWidget()) when it
// first comes into view; the first rows get theirs at once. The organisation
// id is on the row itself.
//
// Only the search leaves the GUI thread; a reply is shown only when it
// answers the latest search text, so a slow reply to an earlier text never
// replaces a newer result.
class CFriendsList : public QFrame
{
    Q_OBJECT
public:
    explicit CFriendsList(QWidget *parent = nullptr);

    // Reads the titles back from DataContext::getGroups, so the caller
    // stores the groups there first. Hides the groups' failure line.
    void initGroupItems(QList<OrganGroups> groups);
    // Says where the groups are listed that their read failed; the groups
    // listed before stay. The line's sgRetry is for the owner to read again.
    void showGroupsFailed(const WriteVerdict &verdict);
    CReadFailedLine *groupsFailedLine() const { return m_groupsFailed; }
    CReadFailedLine *searchFailedLine() const { return m_searchFailed; }
    void setCheckedItem(int id);
    int checkedItem() const; // -1 when none
    void setSearching(bool searching);
    bool isSearching() const { return m_searching; }

    QTreeWidget *searchTree() const { return m_searchTree; }
    CLineEditSearch *searchBox() const { return m_searchBox; }
    CStyleSheetStackedWidget *stack() const { return m_stack; }
    CFriendGroupItem *entry(int id) const; // null when there is none

    // The reply to the latest search, read; one that failed says so in place of the results.
    void OnSearchMyFriends(std::unique_ptr<ApiResponse<SimpleOrganBody>> reply);

signals:
    void sgItemSelect(int type);

public slots:
    void setItemDataCount(int index, int nCount);
    void OnGroupItemClicked(int type);
    void OnSearchItem(QString text);
    void OnItemClicked(QTreeWidgetItem *item, int column);

private:
    void buildForm();
    CFriendGroupItem *addEntry(int id, const QString &name);
    static bool organIsCompany();
    CListItemWidget *newRow(int index) const; // for m_searchResult's entry
    void placeRow(int index); // gives a result row its widget, once
    void fillShownRows();     // the rows in view get their widgets

    CLineEditSearch *m_searchBox = nullptr;
    CStyleSheetStackedWidget *m_stack = nullptr;
    QVBoxLayout *m_entryLayout = nullptr;
    QTreeWidget *m_searchTree = nullptr;

    QList<SimpleOrgan> m_searchResult;
    QButtonGroup *m_buttonGroup = nullptr;
    CFriendGroupItem *m_managedGroupsItem = nullptr;
    CFriendGroupItem *m_joinedGroupsItem = nullptr;
    CReadFailedLine *m_groupsFailed = nullptr;
    CReadFailedLine *m_searchFailed = nullptr;
    QSpacerItem *m_bottomSpacer = nullptr;
    bool m_searching = false;
    int m_topItemCount = 0;
    int m_managedGroupsCount = 0;
    quint64 m_searchSequence = 0; // of the latest search sent
};
