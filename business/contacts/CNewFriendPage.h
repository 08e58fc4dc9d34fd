#pragma once

#include "business/api/records/OrganFriendInfo.h"
#include "business/widgets/CWidgetBase.h"

#include <QHash>
#include <QList>

#include <functional>
#include <memory>

class CLineEdit;
class CReadFailedLine;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
template<typename T>
class ApiResponse;
struct FriendRequest;
struct OrganListBody;
struct OrganMemberBody;
class WriteVerdict;

// Finds organisations of the service by name or mobile number and makes
// them friends (into an own friend group chosen in the group chooser) or
// opens a chat with them; when nothing is found it offers an invitation
// link. Every request runs on the global pool; only the reply to the latest
// search is shown, and a search or request list that could not be read says
// so in the result list, with a link that asks again. While a friend is
// being added its row is disabled, and a refusal or no answer is told once;
// while the link is fetched the link button is.
class CNewFriendPage : public CWidgetBase
{
    Q_OBJECT
public:
    explicit CNewFriendPage(QWidget *parent = nullptr);

    // Called each time the page is shown; the last search stays.
    void InitPage() {}
    // Lists the friend requests waiting for the user's company (a friend
    // request's notice asks for them): each requester as a row to add,
    // until the next search. A search started meanwhile wins.
    void showFriendRequests();

    QTreeWidget *resultTree() const { return m_tree; }
    QLabel *resultLine() const { return m_resultNum; }
    CReadFailedLine *readFailedLine() const { return m_readFailed; }
    QStackedWidget *stack() const { return m_stack; }
    CLineEdit *searchBox() const { return m_search; }

signals:
    void sgAddFriend();

public slots:
    void on_pushButtonSearch_clicked();
    void on_pushButtonCopyLink_clicked();
    // A row's action: 0 add, any other value chat; row is the row widget.
    void on_itemClicked(QWidget *row, int type, int itemID);

private:
    void on_apiSearch_finished(std::unique_ptr<ApiResponse<OrganListBody>> reply);
    void on_apiGetChatUser_finished(std::unique_ptr<ApiResponse<OrganMemberBody>> response);
    void buildForm();
    void showSearchResult();
    void showRequests(const QList<FriendRequest> &requests);
    // A failed read in the result list; readAgain is what its link repeats.
    void showReadFailure(const QString &what, const WriteVerdict &verdict, std::function<void()> readAgain);
    void search(const QString &keyword);
    void getChatUser(int organId);

    QList<OrganFriendInfo> m_organList;
    QHash<int, QString> m_rowNames; // organisation id -> name, of the rows shown
    quint64 m_searchSequence = 0; // of the latest search sent

    CLineEdit *m_search = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_resultPage = nullptr;
    QWidget *m_noDataPage = nullptr;
    QLabel *m_resultNum = nullptr;
    QTreeWidget *m_tree = nullptr;
    QPushButton *m_copyLink = nullptr;
    CReadFailedLine *m_readFailed = nullptr;
    std::function<void()> m_readAgain;
    bool m_fetchingLink = false;
};
