/*
 * Finds organisations by name or phone, lists received friend requests, and lets the user add a
 * listed organisation, chat with it or copy an invitation link. Searches and request reads fill
 * the same tree, so both draw a number from m_searchSequence and only the holder of the latest may
 * change the list. A failed read of either kind ends in showReadFailure, which keeps the action
 * that the retry line repeats. Clicks in the rows come back through on_itemClicked with the
 * organisation's id, and m_rowNames supplies the name for messages.
 */
#include "business/contacts/CNewFriendPage.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/FriendRequestsBody.h"
#include "business/api/records/InviteRegisterBody.h"
#include "business/api/records/OrganListBody.h"
#include "business/contacts/IContactsWindows.h"
#include "business/contacts/KXOrganChat.h"
#include "business/people/CFriendsImpl.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteAnswer.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/editors/CLineEdit.h"
#include "ui/CKXMessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// One more than the 10 up to which resultText tells a count. With 10 organisations found, all 10
// are listed and counted; with 30, the first 11 are listed and the text asks for a longer keyword.
constexpr int kShownRows = 11;
const QString kTip = QStringLiteral("提示");

QString resultText(int organs, int rows)
{
    // The number found picks the wording and the number of rows is what gets told. The two agree
    // whenever a count is shown, since a result of up to 10 is never cut by kShownRows.
    return organs > 10 ? QStringLiteral("当前搜索结果较多，请输入更多关键字来精确查找。")
                       : QStringLiteral("找到了%1个企业").arg(rows);
}

// The phone with its 4th to 7th characters hidden.
QString maskedPhone(const QString &phone)
{
    // Works by position and does not check for a real phone number: 13812345678 becomes
    // 138****5678, and 12345 becomes 123****, as the replacement is put in whole even when fewer
    // than four characters are left. Fewer than three characters come back unchanged.
    QString masked = phone;
    return phone.size() < 3 ? masked : masked.replace(3, 4, QStringLiteral("****"));
}

} // namespace

// The form has to be built first, as the lines after it use widgets that buildForm creates.
// Nothing is read here; the page waits for a search or for showFriendRequests. The Return key in
// the search box takes the same path as the search button, so both get the same checks.
CNewFriendPage::CNewFriendPage(QWidget *parent) : CWidgetBase(parent)
{
    buildForm();
    // The label is built with a sample count in it, so it stays hidden until a list or a progress
    // text replaces that.
    m_resultNum->hide();
    connect(m_search, &QLineEdit::returnPressed, this, &CNewFriendPage::on_pushButtonSearch_clicked);
}

// Stacks the title bar, the search bar and a two-page stack from top to bottom. The result page
// holds the count label, the failure line and the tree; the other page holds the notice that
// nothing was found, with the link button. The members set here are used without null checks by
// the rest of the class.
void CNewFriendPage::buildForm()
{
    setObjectName(QStringLiteral("newfriendswnd"));
    setWindowTitle(QStringLiteral("Form"));
    resize(683, 420);
    setStyleSheet(QStringLiteral(".QWidget{background-color:#FFFFFF;}"));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(8);
    column->setContentsMargins(0, 0, 0, 0);

    auto *titleBar = new QWidget(this);
    titleBar->setObjectName(QStringLiteral("widget"));
    titleBar->setFixedHeight(36);
    titleBar->setStyleSheet(QStringLiteral("QWidget{border-bottom:1px solid #D4DCE6;font:14px;color:black;}"));
    auto *titleRow = new QHBoxLayout(titleBar);
    titleRow->setSpacing(0);
    titleRow->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(QStringLiteral("添加好友"), titleBar);
    title->setObjectName(QStringLiteral("label"));
    title->setFixedWidth(100);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setStyleSheet(QStringLiteral("QLabel{border:0px solid #D3DCE6;font:bold 14px;background:transparent;"
                                        "color:#282828;padding-left:10px;}"));
    titleRow->addWidget(title);
    titleRow->addStretch();
    column->addWidget(titleBar);

    auto *searchBar = new QFrame(this);
    searchBar->setObjectName(QStringLiteral("frameSearch"));
    searchBar->setFixedHeight(50);
    searchBar->setStyleSheet(QStringLiteral(".QFrame{background:#ffffff;border:0px;}"));
    auto *searchRow = new QHBoxLayout(searchBar);
    m_search = new CLineEdit(searchBar);
    m_search->setObjectName(QStringLiteral("lineEditSearch"));
    m_search->setFixedHeight(30);
    m_search->setPlaceholderText(QStringLiteral("企业名称/手机号查找好友"));
    m_search->setStyleSheet(
            QStringLiteral("QLineEdit{background:#f9fafc;border:1px solid #d3dce6;color:#222222;font-size:14px;"
                           "padding:0 4px;}"
                           "QLineEdit:focus{background:white;border:1px solid #20a0ff;}"
                           "QLineEdit:disabled{background:#f3f5f7;color:#c9d0d5;}"));
    searchRow->addWidget(m_search);
    auto *searchButton = new QPushButton(QStringLiteral("查询"), searchBar);
    searchButton->setObjectName(QStringLiteral("pushButtonSearch"));
    searchButton->setFixedSize(80, 30);
    searchButton->setCursor(Qt::PointingHandCursor);
    searchButton->setAutoDefault(true);
    searchButton->setDefault(true);
    searchButton->setStyleSheet(QStringLiteral(
            "QPushButton{background:#29a1f7;color:white;font-size:14px;border:none;border-radius:2px;}"
            "QPushButton:hover{background:#4ab0fb;}QPushButton:pressed{background:#2087d3;}"));
    searchRow->addWidget(searchButton);
    column->addWidget(searchBar);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_resultPage = new QWidget;
    m_resultPage->setObjectName(QStringLiteral("pageAddFriends"));
    auto *resultLayout = new QVBoxLayout(m_resultPage);
    resultLayout->setSpacing(5);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    auto *resultFrame = new QFrame(m_resultPage);
    resultFrame->setObjectName(QStringLiteral("frameResult"));
    resultFrame->setStyleSheet(QStringLiteral(".QFrame{background:#ffffff;border:0px;}"));
    auto *resultColumn = new QVBoxLayout(resultFrame);
    resultColumn->setSpacing(10);
    resultColumn->setContentsMargins(0, 10, 0, 10);
    m_resultNum = new QLabel(QStringLiteral("找到了3个企业"), resultFrame);
    m_resultNum->setObjectName(QStringLiteral("labelResultNum"));
    m_resultNum->setFixedHeight(20);
    m_resultNum->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_resultNum->setWordWrap(true);
    m_resultNum->setStyleSheet(QStringLiteral(".QLabel{font: 14px;color:#999999;margin:0px 0px 0px 10px;}"));
    resultColumn->addWidget(m_resultNum);
    m_readFailed = new CReadFailedLine(resultFrame);
    resultColumn->addWidget(m_readFailed);
    // The line is shared by both kinds of read, so the click runs whatever showReadFailure stored
    // last. Until a first failure m_readAgain is empty, and calling an empty std::function would
    // throw.
    connect(m_readFailed, &CReadFailedLine::sgRetry, this, [this] {
        if (m_readAgain)
            m_readAgain();
    });
    m_tree = new QTreeWidget(resultFrame);
    m_tree->setObjectName(QStringLiteral("newFriendTreeWidget"));
    m_tree->setColumnCount(1);
    m_tree->setHeaderHidden(true);
    // The rows carry their own controls and report clicks through a callback, so the tree needs no
    // selection.
    m_tree->setSelectionMode(QAbstractItemView::NoSelection);
    m_tree->setIndentation(0);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tree->setStyleSheet(QStringLiteral(
            "QTreeWidget{background:transparent;border:none;outline:none;}"
            "QTreeWidget::item:hover{background:#E1EDF7;}"
            "QScrollBar:vertical{width:7px;background:#F6F7F9;border:none;}"
            "QScrollBar::handle:vertical{background:rgba(100,100,100,20%);border-radius:3px;}"
            "QScrollBar::handle:vertical:hover{background:rgba(100,100,100,40%);}"
            "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"));
    resultColumn->addWidget(m_tree);
    resultLayout->addWidget(resultFrame);
    m_stack->addWidget(m_resultPage);

    m_noDataPage = new QWidget;
    m_noDataPage->setObjectName(QStringLiteral("pageNoData"));
    auto *noDataLayout = new QVBoxLayout(m_noDataPage);
    noDataLayout->setSpacing(10);
    noDataLayout->setContentsMargins(0, 0, 0, 0);
    auto *notice = new QFrame(m_noDataPage);
    notice->setObjectName(QStringLiteral("frameNoFind"));
    notice->setMinimumHeight(254);
    notice->setStyleSheet(QStringLiteral(".QFrame{background:#ffffff;border:0px;}"));
    auto *grid = new QGridLayout(notice);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(15);
    grid->setContentsMargins(0, 0, 0, 0);
    // The expanding spacers in rows 0 and 4 and in columns 0 and 2 share the spare room, which
    // keeps the notice texts and the link button in the middle cell column at any window size.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    auto *tip = new QLabel(QStringLiteral("没有找到符合搜索条件的用户"), notice);
    tip->setObjectName(QStringLiteral("labelNoFindTip"));
    tip->setAlignment(Qt::AlignCenter);
    tip->setStyleSheet(QStringLiteral(".QLabel{font: 14px;color:#222222;}"));
    grid->addWidget(tip, 1, 1);
    auto *invite = new QLabel(QStringLiteral("你可以复制链接邀请QQ/微信好友一起使用Tevan"), notice);
    invite->setObjectName(QStringLiteral("labelNoFindicon"));
    invite->setStyleSheet(QStringLiteral(".QLabel{font: 14px;color:#999999;}"));
    grid->addWidget(invite, 2, 1);
    grid->addItem(new QSpacerItem(178, 17, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 0);
    auto *copy = new QPushButton(QStringLiteral("复制链接"), notice);
    m_copyLink = copy;
    copy->setObjectName(QStringLiteral("pushButtonCopyLink"));
    copy->setFixedHeight(20);
    copy->setCursor(Qt::PointingHandCursor);
    copy->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;color:#2087d3;font-size:14px;}"
                                       "QPushButton:hover{text-decoration:underline;}"));
    grid->addWidget(copy, 3, 1);
    grid->addItem(new QSpacerItem(178, 17, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 2);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 1);
    noDataLayout->addWidget(notice);
    m_stack->addWidget(m_noDataPage);
    m_stack->setCurrentIndex(0);
    column->addWidget(m_stack);

    // By hand: the reply slots' names would make a by-name wiring warn.
    connect(searchButton, &QPushButton::clicked, this, &CNewFriendPage::on_pushButtonSearch_clicked);
    connect(copy, &QPushButton::clicked, this, &CNewFriendPage::on_pushButtonCopyLink_clicked);
}

void CNewFriendPage::on_pushButtonSearch_clicked()
{
    const QString keyword = m_search->text();
    // This also catches an empty box. The page for no result is shown along with the warning, and
    // nothing is sent.
    if (keyword.size() < 2) {
        m_stack->setCurrentWidget(m_noDataPage);
        CKXMessageBox::warning(this, kTip, QStringLiteral("请输入企业名称或手机号"), CKXMessageBox::Ok,
                               CKXMessageBox::NoButton, true);
        return;
    }
    // A keyword made up of digits alone is taken for a phone number and must then be 11 digits
    // starting with 1. So 13812345678 is searched, 12345 gets the warning, and 12abc is searched
    // as a name. Both patterns are static and are built once.
    static const QRegularExpression digits(QStringLiteral("\\A(?:[0-9]+$)\\z"));
    static const QRegularExpression mobile(QStringLiteral("\\A(?:^[1][0-9]{10}$)\\z"));
    if (digits.match(keyword).hasMatch() && !mobile.match(keyword).hasMatch()) {
        CKXMessageBox::warning(this, kTip, QStringLiteral("请输入正确的手机号"), CKXMessageBox::Ok,
                               CKXMessageBox::NoButton, true);
        return;
    }
    search(keyword);
}

void CNewFriendPage::search(const QString &keyword)
{
    // The number is taken at sending and compared when the answer arrives. If this search gets 4
    // and a later search or showFriendRequests gets 5, the answer to 4 no longer matches and
    // leaves the list alone.
    const quint64 sequence = ++m_searchSequence;
    // The answer to an earlier keyword never replaces a later one's; a
    // failure says so in the list.
    ReadAnswer::inPlace(this,
                        [this, keyword](const WriteVerdict &verdict) {
                            // The retry repeats the keyword that failed, not what the box holds by
                            // then, and takes a new number through search.
                            showReadFailure(QStringLiteral("搜索结果"), verdict, [this, keyword] { search(keyword); });
                        })
            .about([this, sequence] { return m_searchSequence == sequence; })
            .fetchTo(
                    [keyword]() {
                        // The request works on its own copy of the keyword and touches no widget.
                        // Ownership of the response passes on to on_apiSearch_finished, which
                        // therefore may not keep references into it after returning; it copies the
                        // list out.
                        auto response = std::make_unique<ApiResponse<OrganListBody>>();
                        ApiService::instance()->findOrgan(keyword, response.get());
                        return response;
                    },
                    &CNewFriendPage::on_apiSearch_finished);
}

// Clears away the failure line of an earlier read, hands the organisations found to the contact
// store and only then builds the rows. An empty result is not stored but still goes to
// showSearchResult, which switches to the page for it.
void CNewFriendPage::on_apiSearch_finished(std::unique_ptr<ApiResponse<OrganListBody>> reply)
{
    m_readFailed->hide();
    m_organList = reply->getBody().organs;
    if (!m_organList.isEmpty())
        CFriendsImpl::instance()->OnSaveFriends(m_organList);
    showSearchResult();
}

void CNewFriendPage::showSearchResult()
{
    if (!m_organList.isEmpty()) {
        m_stack->setCurrentWidget(m_resultPage);
        m_resultNum->show();
        m_resultNum->setText(resultText(m_organList.size(), m_organList.size()));
    } else {
        m_stack->setCurrentWidget(m_noDataPage);
    }
    // Clearing the tree also disposes of the row widgets, since the view owns what setItemWidget
    // gave it. A row pointer kept from before must not be used afterwards, which is why
    // on_itemClicked guards its own.
    m_tree->clear();
    m_rowNames.clear();
    IContactsWindows *windows = IContactsWindows::current();
    const auto onOperator = [this](QWidget *row, int type, int organId) { on_itemClicked(row, type, organId); };
    for (const OrganFriendInfo &organ : m_organList.mid(0, kShownRows)) {
        // Kept by id because the click callback brings only the id, while the messages about
        // adding need the name.
        m_rowNames.insert(organ.organID, organ.organName);
        const QString detail = QStringLiteral("%1(%2)").arg(organ.abbr, maskedPhone(organ.phone));
        QWidget *row = windows->createFoundOrganRow(organ.organID, organ.organName, organ.mode,
                                                    organ.strictSelection == 2, detail, organ.status, onOperator);
        auto *item = new QTreeWidgetItem(m_tree);
        // The item takes its height from the row widget; without the hint the tree would size it
        // as a plain empty text row and cut the widget.
        item->setSizeHint(0, row->sizeHint());
        m_tree->setItemWidget(item, 0, row);
    }
    m_resultNum->setText(resultText(m_organList.size(), m_tree->topLevelItemCount()));
}

void CNewFriendPage::showFriendRequests()
{
    using Requests = Written<QList<FriendRequest>>;
    // Taking a number from the same counter as search makes a search still under way out of date,
    // so its late answer cannot replace the requests.
    const quint64 sequence = ++m_searchSequence;
    // The read may take the whole of its attempts when the service does not
    // answer: the list says it is on its way rather than stay blank.
    m_readFailed->hide();
    m_tree->clear();
    m_stack->setCurrentWidget(m_resultPage);
    m_resultNum->setText(QStringLiteral("正在读取好友申请……"));
    m_resultNum->show();
    ReadAnswer::inPlace(this,
                        [this](const WriteVerdict &verdict) {
                            showReadFailure(QStringLiteral("好友申请"), verdict, [this] { showFriendRequests(); });
                        })
            .about([this, sequence] { return m_searchSequence == sequence; })
            .fetch(
                    []() {
                        ApiResponse<FriendRequestsBody> response;
                        ApiService::instance()->getFriendRequests(&response);
                        // The verdict travels with the list, so that a failed read can be told
                        // from an answer with no requests in it.
                        return Requests{WriteVerdict::of(response), response.getBody().friendApplys};
                    },
                    // The contact store keeps the requesters, whatever the page shows by then.
                    [](const Requests &requests) {
                        if (!requests.value.isEmpty())
                            CFriendsImpl::instance()->OnSaveFriends(requests.value);
                    },
                    [this](const Requests &requests) { showRequests(requests.value); });
}

// Puts a failed read in place of the list. Old rows and the count go, so that they cannot pass for
// the answer to the failed read. The result page must be brought up because the failure line lies
// on it and would otherwise stay behind the page for no result. The retry action is stored before
// the line appears, so a click on it finds the right one.
void CNewFriendPage::showReadFailure(const QString &what, const WriteVerdict &verdict, std::function<void()> readAgain)
{
    m_organList.clear();
    m_tree->clear();
    m_resultNum->hide();
    m_stack->setCurrentWidget(m_resultPage);
    m_readAgain = std::move(readAgain);
    m_readFailed->showFailure(what, verdict);
}

// Rebuilds the tree from the requests read. Unlike a search result, the list is not limited to
// kShownRows, and an empty one stays on the result page with a count of 0.
void CNewFriendPage::showRequests(const QList<FriendRequest> &requests)
{
    m_readFailed->hide();
    m_stack->setCurrentWidget(m_resultPage);
    m_resultNum->show();
    m_tree->clear();
    m_rowNames.clear();
    IContactsWindows *windows = IContactsWindows::current();
    const auto onOperator = [this](QWidget *row, int type, int organId) { on_itemClicked(row, type, organId); };
    for (const FriendRequest &request : requests) {
        // Companies only: a business group is not added as a friend here.
        if (request.type.toInt() != 1)
            continue;
        const QString applied = KXBusiUtils::toBeiJingTime(quint64(request.createTime))
                                        .toString(QStringLiteral("yyyy-MM-dd hh:mm"));
        const QString detail = QStringLiteral("%1(%2)").arg(request.organAbbr, applied);
        // A waiting request is answered by adding the requester; one answered
        // already leaves a friend to talk to.
        const int relation = request.status == 0 ? 1 : 6;
        m_rowNames.insert(request.objectID, request.objectName);
        QWidget *row = windows->createFoundOrganRow(request.objectID, request.objectName, request.mode,
                                                    request.strictSelection == 2, detail, relation, onOperator);
        if (!request.mark.isEmpty())
            row->setToolTip(request.mark);
        auto *item = new QTreeWidgetItem(m_tree);
        item->setSizeHint(0, row->sizeHint());
        m_tree->setItemWidget(item, 0, row);
    }
    // Counts the rows and not the requests: of five requests with two from companies, the text
    // says 2.
    m_resultNum->setText(QStringLiteral("收到%1个好友申请").arg(m_tree->topLevelItemCount()));
}

// Handles the clicks of search rows and request rows alike. Type 0 adds the organisation: a
// contact group is chosen first, then the request is sent with the id of that group. Any other
// type opens a chat and needs no row state.
void CNewFriendPage::on_itemClicked(QWidget *row, int type, int itemID)
{
    if (!row)
        return;
    if (type != 0) {
        getChatUser(itemID);
        return;
    }
    // A search reply that comes while the request runs rebuilds the rows.
    QPointer<QWidget> guarded(row);
    IContactsWindows::current()->chooseFriendGroupThen(this, [this, guarded, itemID](int groupId,
                                                                                    const std::function<void()> &done) {
        // The row's action waits for the answer, so a second click sends
        // nothing. The chooser has seen the reply's hints by the time the
        // answer is applied, and may go whatever the answer was.
        WriteAnswer(this)
                .named(QStringLiteral("企业"), m_rowNames.value(itemID))
                .holding(guarded.data())
                .revert(done)
                .send(
                        [itemID, groupId] {
                            // The ids are copied into the request, so it does not depend on the
                            // row or the page.
                            ApiResponse<void *> response;
                            ApiService::instance()->addFriendExt(itemID, groupId, &response);
                            return WriteVerdict::of(response);
                        },
                        done,
                        [this, guarded] {
                            // The row may have been replaced meanwhile, but the friend has been
                            // added all the same, so the signal and the message do not depend on
                            // it.
                            if (guarded)
                                IContactsWindows::current()->setFoundOrganRowState(guarded, 6);
                            emit sgAddFriend();
                            CKXMessageBox::information(this, kTip, QStringLiteral("添加好友成功！"),
                                                       CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
                        });
    });
}

void CNewFriendPage::getChatUser(int organId)
{
    KXOrganChat::lookUp(organId, this, &CNewFriendPage::on_apiGetChatUser_finished);
}

void CNewFriendPage::on_apiGetChatUser_finished(std::unique_ptr<ApiResponse<OrganMemberBody>> response)
{
    // The response is moved on, as the unique_ptr has one owner; it is empty here afterwards.
    KXOrganChat::openWithFirstMember(std::move(response), this);
}

void CNewFriendPage::on_pushButtonCopyLink_clicked()
{
    if (m_fetchingLink)
        return;
    // Set before sending, so that a further click returns at once. Both the revert and the success
    // path must reset it, or the button would do nothing for the rest of the page's life. They
    // hold the page by QPointer and skip the reset when it is gone.
    m_fetchingLink = true;
    // The link is asked for by the user: a refusal or no answer is told as a
    // write action's would be, and the clipboard keeps what it had; a reply
    // that does not read brought no link.
    WriteAnswer(this)
            .readOnly()
            .holding(m_copyLink)
            .failureText(QStringLiteral("获取邀请注册链接失败"))
            .revert([page = QPointer<CNewFriendPage>(this)] {
                if (page)
                    page->m_fetchingLink = false;
            })
            .send(
                    [] {
                        ApiResponse<InviteRegisterBody> response;
                        ApiService::instance()->getInviteRegisterUrl(2, 0, &response);
                        Written<QString> link{WriteVerdict::of(response), response.getBody().url};
                        // An agreed answer with an empty url is turned into a refusal, so it takes
                        // the failure path with its text and does not overwrite the clipboard with
                        // nothing.
                        if (link.verdict.isAgreed() && link.value.isEmpty())
                            link.verdict = WriteVerdict::refused();
                        return link;
                    },
                    [page = QPointer<CNewFriendPage>(this)](const QString &) {
                        if (page)
                            page->m_fetchingLink = false;
                    },
                    [this](const QString &url) {
                        QApplication::clipboard()->setText(url);
                        CKXMessageBox::warning(this, QStringLiteral("添加伙伴"), QStringLiteral("已复制邀请注册链接"),
                                               CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
                    });
}
