/*
 * Lets the user pick people in three columns: organisations, the employees of the current
 * organisation, and those picked so far. A page request leads through showOrganPage() and
 * ShowOrganList() to an employee request, whose answer goes through showEmployees() to
 * showUserList(). Ticks in either employee column arrive in ShowSelectList(), which records them
 * in m_selection. That map outlives changes of page and organisation; the lists are redrawn from
 * it and selectedUsers() reads the result from it. The constructor itself asks for no page.
 */
#include "business/chat/CreateChatRoomDlg.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiResponses.h"
#include "business/api/ApiService.h"
#include "business/chat/ChatThemeDlg.h"
#include "business/context/ContextService.h"
#include "business/context/DataContext.h"
#include "business/people/CFriendsImpl.h"
#include "business/services/ReadAnswer.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/CListItemWidget.h"
#include "business/widgets/editors/CLineEditSearch.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXOrganize.h"
#include "platform/core/KXUser.h"
#include "ui/CKXMessageBox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace CreateChatRoomDlgLocal {

const QString kBusiness = QStringLiteral("business");

// Makes a tree that behaves as a flat list: one column, no header, no indentation and no
// expanding. The visible content of each entry is a row widget set by addRow(), so the items
// themselves carry no text.
QTreeWidget *pickerTree(const QString &name, QWidget *parent)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(name);
    tree->setColumnCount(1);
    tree->headerItem()->setText(0, QStringLiteral("1"));
    tree->setHeaderHidden(true);
    tree->setIndentation(0);
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    tree->setFocusPolicy(Qt::NoFocus);
    tree->setStyleSheet(QStringLiteral("QTreeWidget{background:transparent;border:0px;}"
                                       "QTreeWidget::item:hover{background-color:#E1EDF7;}"
                                       "QTreeWidget::item:selected{background-color:#C6E3F8;}"));
    return tree;
}

QPushButton *pageButton(const QString &name, const QString &tip, int image, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setFixedSize(30, 30);
    button->setCursor(Qt::PointingHandCursor);
    const QString base = QStringLiteral(":/Resources/Historyrecord/%1-").arg(image);
    button->setStyleSheet(QStringLiteral("QPushButton{border:0px;border-image:url(%11.png);}"
                                         "QPushButton:hover{border-image:url(%12.png);}"
                                         "QPushButton:pressed{border-image:url(%13.png);}"
                                         "QPushButton:disabled{border-image:url(%10.png);}")
                              .arg(base));
    return button;
}

QPushButton *menuButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFixedSize(90, 30);
    button->setStyleSheet(QStringLiteral(
        "QPushButton{font:14px;color:white;background:#29A1F7;border:0px;border-radius:2px;}"
        "QPushButton:hover{background-color:#4ab0fb;}QPushButton:pressed{background-color:#2087d3;}"));
    return button;
}

// A row of a picker tree: kind 0 organisation, 1 employee, 2 picked entry.
CListItemWidget *addRow(QTreeWidget *tree, int kind, const QString &id, const QString &name)
{
    // Constructing the item with the tree appends it at once, which has to happen before
    // setItemWidget() can attach a widget to it. The tree then owns both, so the returned pointer
    // is valid only until the row is removed or the tree is cleared.
    auto *item = new QTreeWidgetItem(tree);
    auto *row = new CListItemWidget(kind, id, name, true);
    tree->setItemWidget(item, 0, row);
    return row;
}

// Accepts a null item, because callers pass currentItem() directly and a tree may have no current
// item. The result is null in that case, and also when the item carries no CListItemWidget, so it
// must be tested before use.
CListItemWidget *rowOf(QTreeWidget *tree, QTreeWidgetItem *item)
{
    return item ? qobject_cast<CListItemWidget *>(tree->itemWidget(item, 0)) : nullptr;
}

} // namespace CreateChatRoomDlgLocal

CreateChatRoomDlg::CreateChatRoomDlg(QWidget *parent) : CTRVDialogTemplate(parent)
{
    // This has to come first: the connections below use the widgets it creates.
    setupUi();
    connect(pushButtonFirPage, &QPushButton::clicked, this, &CreateChatRoomDlg::on_pushButtonFirPage_clicked);
    connect(pushButtonPreviousPage, &QPushButton::clicked, this,
            &CreateChatRoomDlg::on_pushButtonPreviousPage_clicked);
    connect(pushButtonNextPage, &QPushButton::clicked, this, &CreateChatRoomDlg::on_pushButtonNextPage_clicked);
    connect(pushButtonEndPage, &QPushButton::clicked, this, &CreateChatRoomDlg::on_pushButtonEndPage_clicked);
    setTitle(QStringLiteral("选择好友"));
    setFixedSize(720, 560);
    // The theme row is hidden unless the host turns it on, and OnAccept() demands a theme only
    // while the row is shown.
    setThemeVisible(false, QString());
    lineEditTheme->setValidator(ChatThemeDlg::makeThemeValidator(lineEditTheme));
    // A click may ask the server for employees that were not read yet, hence the variant without
    // arguments, which allows a request.
    connect(organTreeWidget, &QTreeWidget::itemClicked, this, [this] { ShowUserList(); });
    connect(pushButtonChatRoom, &QPushButton::clicked, this, &CreateChatRoomDlg::OnAccept);
    connect(lineEditSearch, &QLineEdit::textChanged, this,
            qOverload<const QString &>(&CreateChatRoomDlg::ShowOrganList));
    connect(pushButtonCancel, &QPushButton::clicked, this, &QWidget::close);
    // The page handlers store the wanted page in m_currentPage before they ask for it, so the link
    // repeats the request that failed and not the page still on display.
    connect(m_organsFailed, &CReadFailedLine::sgRetry, this, [this] { requestOrganPage(m_currentPage); });
    // The organisation is looked up when the link is clicked, not when the read failed, so the
    // retry goes to the row that is current by then. With no current row nothing is asked.
    connect(m_employeesFailed, &CReadFailedLine::sgRetry, this, [this] {
        if (CListItemWidget *organRow =
                    CreateChatRoomDlgLocal::rowOf(organTreeWidget, organTreeWidget->currentItem()))
            requestEmployees(organRow->id().toInt());
    });
}

CreateChatRoomDlg::~CreateChatRoomDlg() = default;

void CreateChatRoomDlg::setupUi()
{
    using namespace CreateChatRoomDlgLocal;
    QWidget *content = getParent();
    content->setWindowTitle(QStringLiteral("CreateChatRoomDlg"));
    content->resize(680, 460);
    content->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{width:7px;background:#F6F7F9;}"
        "QScrollBar::handle:vertical{background:rgba(0,0,0,20%);border-radius:3px;}"
        "QScrollBar::handle:vertical:hover{background:rgba(0,0,0,40%);}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"));
    auto *verticalLayout_4 = new QVBoxLayout(content);
    verticalLayout_4->setSpacing(0);
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);

    frameChatTheme = new QFrame(content);
    frameChatTheme->setObjectName(QStringLiteral("frameChatTheme"));
    auto *themeRow = new QHBoxLayout(frameChatTheme);
    themeRow->setSpacing(6);
    themeRow->setContentsMargins(10, 6, 10, 6);
    auto *labelTheme = new QLabel(QStringLiteral("聊天主题："), frameChatTheme);
    labelTheme->setMinimumHeight(30);
    lineEditTheme = new QLineEdit(frameChatTheme);
    lineEditTheme->setObjectName(QStringLiteral("lineEditTheme"));
    lineEditTheme->setPlaceholderText(QStringLiteral("例如：一汽大众 polo(最长20个字)"));
    lineEditTheme->setMinimumHeight(30);
    themeRow->addWidget(labelTheme);
    themeRow->addWidget(lineEditTheme);
    verticalLayout_4->addWidget(frameChatTheme);

    auto *frameContent = new QFrame(content);
    auto *columns = new QHBoxLayout(frameContent);
    columns->setSpacing(0);
    columns->setContentsMargins(0, 0, 0, 0);
    auto *organContent = new QWidget(frameContent);
    auto *organColumn = new QVBoxLayout(organContent);
    organColumn->setSpacing(10);
    organColumn->setContentsMargins(10, 10, 10, 10);
    auto *label = new QLabel(QStringLiteral("选择企业"), organContent);
    label->setStyleSheet(QStringLiteral("font:bold 14px;"));
    lineEditSearch = new CLineEditSearch(organContent);
    lineEditSearch->setObjectName(QStringLiteral("lineEditSearch"));
    lineEditSearch->setMinimumHeight(30);
    organTreeWidget = pickerTree(QStringLiteral("organTreeWidget"), organContent);
    auto *framePageOperator = new QFrame(organContent);
    auto *pager = new QHBoxLayout(framePageOperator);
    pager->setSpacing(4);
    pager->setContentsMargins(0, 0, 0, 0);
    pushButtonFirPage = pageButton(QStringLiteral("pushButtonFirPage"), QStringLiteral("首页"), 1, framePageOperator);
    pushButtonPreviousPage =
        pageButton(QStringLiteral("pushButtonPreviousPage"), QStringLiteral("上一页"), 2, framePageOperator);
    pushButtonNextPage = pageButton(QStringLiteral("pushButtonNextPage"), QStringLiteral("下一页"), 3, framePageOperator);
    pushButtonEndPage = pageButton(QStringLiteral("pushButtonEndPage"), QStringLiteral("尾页"), 4, framePageOperator);
    pager->addStretch();
    pager->addWidget(pushButtonFirPage);
    pager->addWidget(pushButtonPreviousPage);
    pager->addWidget(pushButtonNextPage);
    pager->addWidget(pushButtonEndPage);
    pager->addStretch();
    organColumn->addWidget(label);
    organColumn->addWidget(lineEditSearch);
    // The failure line sits above the list and starts hidden; requestOrganPage() hides it again
    // with each new attempt.
    m_organsFailed = new CReadFailedLine(organContent);
    m_organsFailed->setObjectName(QStringLiteral("organsReadFailed"));
    m_organsFailed->hide();
    organColumn->addWidget(m_organsFailed);
    organColumn->addWidget(organTreeWidget);
    organColumn->addWidget(framePageOperator);

    auto *employeeContent = new QWidget(frameContent);
    auto *employeeColumn = new QVBoxLayout(employeeContent);
    employeeColumn->setSpacing(10);
    employeeColumn->setContentsMargins(10, 10, 10, 10);
    auto *label_2 = new QLabel(QStringLiteral("选择员工"), employeeContent);
    label_2->setStyleSheet(QStringLiteral("font:bold 14px;"));
    employeeTreeWidget = pickerTree(QStringLiteral("employeeTreeWidget"), employeeContent);
    m_employeesFailed = new CReadFailedLine(employeeContent);
    m_employeesFailed->setObjectName(QStringLiteral("employeesReadFailed"));
    m_employeesFailed->hide();
    employeeColumn->addWidget(label_2);
    employeeColumn->addWidget(m_employeesFailed);
    employeeColumn->addWidget(employeeTreeWidget);

    auto *selectContent = new QWidget(frameContent);
    auto *selectColumn = new QVBoxLayout(selectContent);
    selectColumn->setSpacing(10);
    selectColumn->setContentsMargins(10, 10, 10, 10);
    label_3 = new QLabel(QStringLiteral("已选员工（0）"), selectContent);
    label_3->setObjectName(QStringLiteral("label_3"));
    label_3->setStyleSheet(QStringLiteral("font:bold 14px;"));
    selectTreeWidget = pickerTree(QStringLiteral("selectTreeWidget"), selectContent);
    selectColumn->addWidget(label_3);
    selectColumn->addWidget(selectTreeWidget);
    columns->addWidget(organContent);
    columns->addWidget(employeeContent);
    columns->addWidget(selectContent);
    verticalLayout_4->addWidget(frameContent);

    auto *frameMenu = new QFrame(content);
    frameMenu->setFixedHeight(50);
    auto *menu = new QHBoxLayout(frameMenu);
    menu->setSpacing(10);
    menu->setContentsMargins(10, 10, 10, 10);
    pushButtonChatRoom = menuButton(QStringLiteral("pushButtonChatRoom"), QStringLiteral("确定"), frameMenu);
    pushButtonCancel = menuButton(QStringLiteral("pushButtonCancel"), QStringLiteral("取消"), frameMenu);
    menu->addStretch();
    menu->addWidget(pushButtonChatRoom);
    menu->addWidget(pushButtonCancel);
    verticalLayout_4->addWidget(frameMenu);
}

// Hiding the row returns early: the theme argument is then ignored and the text already in the
// field stays. Showing it replaces the text and moves the focus there.
void CreateChatRoomDlg::setThemeVisible(bool visible, const QString &theme)
{
    frameChatTheme->setVisible(visible);
    if (!visible)
        return;
    lineEditTheme->setFocus();
    lineEditTheme->setText(theme);
}

void CreateChatRoomDlg::setOkButtonText(const QString &text)
{
    pushButtonChatRoom->setText(text);
}

// Asks for one page in the background. Page 1 requests 9 entries because showOrganPage() puts the
// user's own organisation in front, which makes 10 rows; page 2 and later request 10. The retry
// line, the saving of friends and the display are separate steps of the same read.
void CreateChatRoomDlg::requestOrganPage(int pageIndex)
{
    const int pageSize = pageIndex <= 1 ? 9 : 10;
    // A reply overtaken by a later page request would show a page the
    // buttons no longer stand for; the organisations it brought are kept
    // all the same. A page that could not be read says so above the list,
    // whose link asks for it again.
    m_organsFailed->hide();
    ReadAnswer::inPlace(this, m_organsFailed->shows(QStringLiteral("企业")))
        .about(m_pageGeneration.next())
        .fetch(
            [pageIndex, pageSize] {
                // The reply is held by a shared pointer so that the fetching, saving and showing
                // steps pass on one object instead of copying the organisation list each time.
                auto response = std::make_shared<ApiResponse<SimpleOrganBody>>();
                ApiService::instance()->getFriendOrgan(0, QString(), pageIndex, pageSize, response.get());
                return response;
            },
            [](const std::shared_ptr<ApiResponse<SimpleOrganBody>> &response) {
                CFriendsImpl::instance()->OnSaveFriends(response->getBody().organs);
            },
            [this, pageIndex](const std::shared_ptr<ApiResponse<SimpleOrganBody>> &response) {
                showOrganPage(*response, pageIndex);
            });
}

// Replaces the organisations on display with those of the reply, puts the own organisation first
// on page 1, and derives the page count. Dividing the total by 10 and adding 1 leaves room for
// that extra row: 9 records plus the own organisation fill 1 page, 10 records need 2, and 25 give
// 25 / 10 + 1 = 3. The lower bound keeps the count at 1 or more whatever total arrives.
void CreateChatRoomDlg::showOrganPage(const ApiResponse<SimpleOrganBody> &response, int pageIndex)
{
    m_organs = response.getBody().organs;
    if (pageIndex <= 1) {
        const OrganInfo &own = DataContext::getMyOrganInfo();
        SimpleOrgan organ;
        organ.id = own.id;
        organ.organName = own.organName;
        organ.organAbbr = own.organAbbr;
        m_organs.prepend(organ);
    }
    // A reply without a total counts as one page.
    m_pageCount = qMax(1, response.getRecordsCount() / 10 + 1);
    // The last page and the first page are handled by separate blocks because one page can be
    // both. With a single page the first block turns off the forward buttons, the second turns off
    // the backward ones, and the inner conditions keep either from turning anything on.
    if (pageIndex == m_pageCount) {
        pushButtonNextPage->setEnabled(false);
        pushButtonEndPage->setEnabled(false);
        if (pageIndex > 1) {
            pushButtonFirPage->setEnabled(true);
            pushButtonPreviousPage->setEnabled(true);
        }
    }
    if (pageIndex == 1) {
        pushButtonFirPage->setEnabled(false);
        pushButtonPreviousPage->setEnabled(false);
        if (pageIndex < m_pageCount) {
            pushButtonNextPage->setEnabled(true);
            pushButtonEndPage->setEnabled(true);
        }
    }
    // An empty keyword lets all organisations of the new page through.
    ShowOrganList(QString());
}

void CreateChatRoomDlg::ShowOrganList()
{
    ShowOrganList(QString());
}

// Rebuilds the organisation column from m_organs without asking the server for organisations, so
// the search covers the loaded page only. The match is a case-sensitive substring of the full
// name: "Auto" finds "North Auto Parts" but not "north auto parts". An empty keyword matches
// everything.
void CreateChatRoomDlg::ShowOrganList(const QString &keyword)
{
    organTreeWidget->clear();
    for (const SimpleOrgan &organ : qAsConst(m_organs)) {
        if (!keyword.isEmpty() && !organ.organName.contains(keyword, Qt::CaseSensitive))
            continue;
        CreateChatRoomDlgLocal::addRow(organTreeWidget, 0, QString::number(organ.id), organ.organName);
    }
    // Choosing the current row in code emits no itemClicked, so ShowUserList() does not run from
    // here. The current row matters all the same, since showUserList(), ShowSelectList() and the
    // retry link take their organisation from it.
    if (organTreeWidget->topLevelItemCount() > 0)
        organTreeWidget->setCurrentItem(organTreeWidget->topLevelItem(0));
    if (!m_organs.isEmpty())
        requestEmployees(m_organs.first().id);
}

void CreateChatRoomDlg::requestEmployees(int organId)
{
    // Decided here on the GUI thread and captured by value, so the background step has no need to
    // read the user's data. The own organisation has its own call for its members.
    const bool colleagues = organId == DataContext::getMyself().organID;
    // The organisation's users join the context whatever became of the
    // dialog; the list shows them while it is open (answers are filed by
    // organisation, so one for an organisation left meanwhile is kept). A
    // read that fails says so above the employees while their organisation
    // is the current one; the link reads again.
    m_employeesFailed->hide();
    const auto failed = [this, organId](const WriteVerdict &verdict) {
        CListItemWidget *organRow = CreateChatRoomDlgLocal::rowOf(organTreeWidget, organTreeWidget->currentItem());
        if (!organRow || organRow->id().toInt() != organId)
            return;
        // ShowOrganList() changes the current row without clearing this tree, so rows of an
        // earlier organisation may still be here. They must go, or they would appear under the
        // failed organisation.
        employeeTreeWidget->clear();
        m_employeesFailed->showFailure(QStringLiteral("员工"), verdict);
    };
    ReadAnswer::inPlace(this, failed).fetch(
        [organId, colleagues] {
            auto response = std::make_shared<ApiResponse<OrganMemberBody>>();
            if (colleagues)
                ApiService::instance()->getColleagueList(QString(), response.get());
            else
                ApiService::instance()->getOrganMember(organId, 2, 0, response.get());
            return response;
        },
        [organId](const std::shared_ptr<ApiResponse<OrganMemberBody>> &response) {
            // showEmployees() finds people through GetUser(), and this step is what hands them to
            // the context. An organisation the context does not know is passed over, because its
            // name and abbreviation are needed for saving; its employees then show only if the
            // context has them already.
            const QString organText = QString::number(organId);
            if (KXOrganize *organ = contextService()->GetOrg(organText)) {
                CFriendsImpl::instance()->OnSaveUser(
                    organText, organ->getName(),
                    organ->getExtendParam(QStringLiteral("organAbbreviation"), CreateChatRoomDlgLocal::kBusiness)
                        .toString(),
                    response->getBody().employeeList);
            }
        },
        [this, organId](const std::shared_ptr<ApiResponse<OrganMemberBody>> &response) {
            showEmployees(*response, organId);
        });
}

// Files the answer under its organisation and then redraws the list for the current row, which may
// be a different organisation if the user has moved on. Employees for whom the context returns no
// user are left out of the list. The redraw must not request again, or an empty answer would lead
// to an endless series of reads.
void CreateChatRoomDlg::showEmployees(const ApiResponse<OrganMemberBody> &response, int organId)
{
    IContextService *context = contextService();
    const QList<EmployeeExt> &employees = response.getBody().employeeList;
    QList<KXUser *> users;
    for (const EmployeeExt &employee : employees) {
        if (KXUser *user = context->GetUser(employee.buId))
            users.append(user);
        // Only people not seen before start as unpicked. Someone ticked earlier who arrives again,
        // for instance when page 1 is reopened, keeps the value true and thus the tick.
        if (!m_selection.contains(employee.buId))
            m_selection.insert(employee.buId, false);
    }
    // The list holds the pointers GetUser() returned, and the dialog does not delete them. Those
    // users must stay alive for as long as showUserList() may draw them.
    m_employees.insert(organId, users);
    showUserList(false);
}

void CreateChatRoomDlg::ShowUserList()
{
    showUserList(true);
}

// Redraws the employee column for the current organisation from the answers kept in m_employees,
// so going back to an organisation already read needs no new request. mayRequest tells a user's
// click, which may start a read, from a redraw after an answer or a change of selection, which may
// not.
void CreateChatRoomDlg::showUserList(bool mayRequest)
{
    CListItemWidget *organRow = CreateChatRoomDlgLocal::rowOf(organTreeWidget, organTreeWidget->currentItem());
    if (!organRow)
        return;
    employeeTreeWidget->clear();
    m_employeesFailed->hide();
    const int organId = organRow->id().toInt();
    // value() gives an empty list for an organisation not yet read, so "not read" and "read but
    // nobody found" look alike here; a click asks again in both cases.
    const QList<KXUser *> users = m_employees.value(organId);
    if (users.isEmpty()) {
        // A reply that brought nobody must not ask again by itself.
        if (mayRequest)
            requestEmployees(organId);
        return;
    }
    const QString own = DataContext::getMyself().buID;
    // Three kinds of people are kept in m_employees but not offered: those whose userStatus is 1,
    // the user himself, and those in m_excluded. The test is made at each redraw, so a change in
    // any of them shows at the next one.
    for (KXUser *user : users) {
        const QString id = user->getID();
        if (user->getExtendParam(QStringLiteral("userStatus"), CreateChatRoomDlgLocal::kBusiness).toInt() == 1
            || id == own || m_excluded.contains(id))
            continue;
        CListItemWidget *row = CreateChatRoomDlgLocal::addRow(employeeTreeWidget, 1, id, user->getNick());
        connect(row, &CListItemWidget::sgUpdateSelectList, this, &CreateChatRoomDlg::ShowSelectList);
        // The rows are new after each redraw, so the tick has to be restored from m_selection. An
        // id without an entry yields false and the row stays unticked.
        if (m_selection.value(id))
            row->setChecked(true);
    }
}

// Handles ticks from both employee columns: a row in the middle column adds or removes a person, a
// row in the right column removes one. The map is updated first, as it is what later redraws and
// selectedUsers() go by; the right column and its counter are then brought into line.
void CreateChatRoomDlg::ShowSelectList(const QString &employeeID, const QString &employeeName, bool isAdd)
{
    m_selection.insert(employeeID, isAdd);
    CListItemWidget *organRow = CreateChatRoomDlgLocal::rowOf(organTreeWidget, organTreeWidget->currentItem());
    if (!organRow)
        return;
    if (isAdd) {
        // Both names are passed in one arg() call, which fills the places in a single pass. A name
        // containing "%2" is therefore kept as it is and not taken for a place to fill.
        const QString text = QStringLiteral("%1-%2").arg(organRow->name(), employeeName);
        CListItemWidget *row = CreateChatRoomDlgLocal::addRow(selectTreeWidget, 2, employeeID, text);
        connect(row, &CListItemWidget::sgUpdateSelectList, this, &CreateChatRoomDlg::ShowSelectList);
        // Unticking a picked row must also untick the person in the middle column, which is done
        // by redrawing it. Slots run in the order they were connected, so ShowSelectList() has
        // already stored false when the redraw reads the map. Only picked rows get this second
        // connection: the redraw clears the middle tree, which would destroy a middle row during
        // its own signal.
        connect(row, &CListItemWidget::sgUpdateSelectList, this, [this] { showUserList(false); });
    } else {
        for (int i = 0; i < selectTreeWidget->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = selectTreeWidget->topLevelItem(i);
            CListItemWidget *row = CreateChatRoomDlgLocal::rowOf(selectTreeWidget, item);
            if (row && row->id() == employeeID) {
                // The row may be the sender of this very signal.
                selectTreeWidget->removeItemWidget(item, 0);
                row->deleteLater();
                // takeTopLevelItem() gives up ownership, so the item has to be deleted here. Later
                // items move up by one index, and the loop ends at once since the entry has been
                // found.
                delete selectTreeWidget->takeTopLevelItem(i);
                break;
            }
        }
    }
    // The counter is read from the tree after the change, so it cannot drift from the rows shown.
    label_3->setText(QStringLiteral("已选员工(%1)").arg(selectTreeWidget->topLevelItemCount()));
}

void CreateChatRoomDlg::on_pushButtonFirPage_clicked()
{
    // The page is stored before the request, as the retry link reads m_currentPage.
    m_currentPage = 1;
    requestOrganPage(1);
}

void CreateChatRoomDlg::on_pushButtonEndPage_clicked()
{
    // The last page is the one computed from the most recent reply shown, so it follows the total
    // as the server last reported it.
    m_currentPage = m_pageCount;
    requestOrganPage(m_currentPage);
}

void CreateChatRoomDlg::on_pushButtonNextPage_clicked()
{
    // There is no upper bound on the increment; the disabled button provides it. That is why the
    // button is switched off right after the request and not when the answer arrives: with 3
    // pages, a click on page 2 moves to 3, 3 >= 3 holds, and a quick second click cannot ask for
    // page 4.
    ++m_currentPage;
    requestOrganPage(m_currentPage);
    if (m_currentPage >= m_pageCount)
        pushButtonNextPage->setEnabled(false);
    if (!pushButtonPreviousPage->isEnabled())
        pushButtonPreviousPage->setEnabled(true);
}

void CreateChatRoomDlg::on_pushButtonPreviousPage_clicked()
{
    // Going back from page 2 gives 1, which switches the button off before the answer arrives, so
    // quick clicks do not go below the first page. The assignment inside also brings a value under
    // 1 back to 1.
    --m_currentPage;
    if (m_currentPage <= 1) {
        m_currentPage = 1;
        pushButtonPreviousPage->setEnabled(false);
    }
    requestOrganPage(m_currentPage);
    if (!pushButtonNextPage->isEnabled())
        pushButtonNextPage->setEnabled(true);
}

// Collects the ids whose entry in m_selection is true, including people from organisations and
// pages no longer on display. The order is that of the map, not the order of picking. The list is
// a member that each call rebuilds, so the returned reference changes with the next call and ends
// with the dialog; copy it to keep it.
const QStringList &CreateChatRoomDlg::selectedUsers()
{
    m_picked.clear();
    for (auto it = m_selection.cbegin(); it != m_selection.cend(); ++it) {
        if (it.value())
            m_picked.append(it.key());
    }
    return m_picked;
}

void CreateChatRoomDlg::OnAccept()
{
    // The theme is kept without surrounding blanks, so a text of blanks alone counts as empty
    // below.
    m_theme = lineEditTheme->text().trimmed();
    // isVisibleTo() asks whether the row was hidden within the dialog, regardless of whether the
    // dialog itself is on screen; isVisible() would also be false for a dialog not shown. A
    // missing theme keeps the dialog open with its picks.
    if (frameChatTheme->isVisibleTo(this) && m_theme.isEmpty()) {
        CKXMessageBox::information(this, QStringLiteral("提示"), QStringLiteral("聊天主题不能空！"), CKXMessageBox::Ok,
                                   CKXMessageBox::NoButton, true);
        return;
    }
    accept();
}
