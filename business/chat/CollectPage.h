#pragma once

#include "business/api/records/CollectOrganInfo.h"
#include "support/kx_base/LaterAnswer.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class CAreaWidget;
class CPageWidget;
class CReadFailedLine;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
template<typename T>
class ApiResponse;
struct CollectOrganBody;
struct OrganMemberBody;

// The collected organisations, ten to a page, filtered by area and search
// text; each row opens a chat with the organisation, cancels its collection
// or asks the host to open its page. The host calls loadData() and receives
// sgJumpToOrganPage and sgSetCollectCount, both with group id 5. Pages and
// cancellations run on the global pool; only the reply to the latest page
// request is shown, and a page that could not be read says so in place of
// the list, with a link that asks for it again.
// GUI thread only.
class CollectPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kGroupId = 5;
    static constexpr int kPageSize = 10;
    // Opens an organisation's details modally above parent.
    using DetailsOpener = std::function<void(QWidget *parent, int organId)>;

    explicit CollectPage(QWidget *parent);
    ~CollectPage() override;

    void loadData();
    // Without an opener the row action that shows the details does nothing.
    void setDetailsOpener(DetailsOpener opener) { m_detailsOpener = std::move(opener); }

    void fillCollectTree();
    void getMemberChatUser(int organId);

signals:
    void sgJumpToOrganPage(int groupID, int organID);
    void sgSetCollectCount(int groupID, int count);

protected slots:
    void getCollectMember(bool isResearch, int pageIndex = 1);
    void onMemberOperator(int type, QWidget *pItem);
    void on_pushButtonSearch_clicked();
    void onResearchCollects();

private:
    void showPage(const ApiResponse<CollectOrganBody> &reply, bool search, int page);
    void onGetMemberChatUserFinished(std::unique_ptr<ApiResponse<OrganMemberBody>> response);
    void buildForm();
    void initWindow();
    void requestPage(bool search, int pageIndex);
    void cancelCollection(QWidget *row, int collectId, int organId);

    QLabel *m_title = nullptr;
    CAreaWidget *m_area = nullptr;
    QLineEdit *m_lineEdit = nullptr;
    QPushButton *m_search = nullptr;
    QTreeWidget *m_tree = nullptr;
    QFrame *m_noData = nullptr;
    QLabel *m_emptyPicture = nullptr;
    QPushButton *m_reset = nullptr;
    CPageWidget *m_pager = nullptr;
    CReadFailedLine *m_listFailed = nullptr;

    QList<CollectOrganInfo> m_organs;
    int m_total = 0;
    bool m_lastSearch = false; // the latest page request, asked again by the failure line's link
    int m_lastPage = 1;
    AnswerGeneration m_pageGeneration; // the latest page request
    DetailsOpener m_detailsOpener;
};
