/*
 * Shows an organisation's members in a two-column table and opens a chat with the one whose button
 * is pressed. setOrganId() starts the read; its reply is filed in the shared context through
 * CFriendsImpl, and showMembers() turns it into model rows if the page still wants that
 * organisation. m_memberGeneration ties a reply to the request that asked for it. The row carries
 * the member's id, which on_sendmsg() reads back, so the model links loading and chatting.
 */
#include "business/chat/CChooseobjecterPage.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/OrganMemberBody.h"
#include "business/chat/CChooseObjecterModel.h"
#include "business/context/ContextService.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/SessionOperations.h"
#include "business/people/CFriendsImpl.h"
#include "business/services/ReadAnswer.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/CTableView.h"
#include "business/widgets/delegates/COperationOtherDelegate.h"
#include "business/widgets/delegates/CUserSimpleInfoDelegate.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXOrganize.h"
#include "platform/core/KXUser.h"

#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>

#include <memory>

namespace CChooseobjecterPageLocal {

constexpr int kRowHeight = 50;
constexpr int kUserType = -7;

} // namespace CChooseobjecterPageLocal

CChooseobjecterPage::CChooseobjecterPage(QWidget *parent) : CTRVDialogTemplate<qss_dialog_universal, 0, 0>(parent)
{
    // Must come first: it creates m_table and m_content, which the rest of the constructor and
    // showMembers() use without a null check.
    buildForm();
    setMinimumSize(430, 340);
    setTitle(QStringLiteral("选择对象"));
    setDesktopPosition();

    m_table->horizontalHeader()->hide();
    m_table->installColumnWidth({-1, 90});
    m_model = new CChooseObjecterModel(m_table);
    m_model->setUserType(CChooseobjecterPageLocal::kUserType);
    // The view does not take ownership of a column delegate, so both delegates get the table as
    // parent and go with it.
    auto *person = new CUserSimpleInfoDelegate(m_table);
    person->drawBottomBorder(true);
    person->setDrawOnlineState(true);
    auto *button = new COperationOtherDelegate(m_table);
    button->drawBottomBorder(true);
    m_table->setItemDelegateForColumn(0, person);
    m_table->setItemDelegateForColumn(1, button);
    connect(button, &COperationOtherDelegate::sg_button_clicked, this,
            [this](const QModelIndex &index, int) { on_sendmsg(index); });
    m_table->setModel(m_model);
}

CChooseobjecterPage::~CChooseobjecterPage() = default;

void CChooseobjecterPage::buildForm()
{
    auto *outer = new QGridLayout(getParent());
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *main = new QFrame(getParent());
    main->setObjectName(QStringLiteral("framemain"));
    main->setMaximumSize(430, 340);
    main->setFrameShape(QFrame::StyledPanel);
    main->setFrameShadow(QFrame::Raised);
    main->setStyleSheet(QStringLiteral("#framemain{background:#FFFFFF;border:none;}"));
    outer->addWidget(main, 0, 0);
    auto *mainGrid = new QGridLayout(main);
    mainGrid->setSpacing(0);
    mainGrid->setContentsMargins(0, 0, 0, 0);
    m_content = new QFrame(main);
    m_content->setObjectName(QStringLiteral("frameContent"));
    m_content->setFixedHeight(304);
    m_content->setFrameShape(QFrame::StyledPanel);
    m_content->setFrameShadow(QFrame::Raised);
    m_content->setStyleSheet(QStringLiteral("#frameContent{background:#FFFFFF;border:none;}"));
    mainGrid->addWidget(m_content, 0, 0);
    auto *contentGrid = new QGridLayout(m_content);
    contentGrid->setSpacing(0);
    contentGrid->setContentsMargins(0, 10, 0, 10);
    m_table = new CTableView(m_content);
    m_table->setObjectName(QStringLiteral("tableViewObjecters"));
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setStyleSheet(QStringLiteral("QTreeView{font:14px;color:#222222;}"
                                          "QTreeView::item{border-bottom:1px solid #d3dce6;}"
                                          "QTreeView::item:hover{background:#e7f1fc;}"));
    m_membersFailed = new CReadFailedLine(m_content);
    m_membersFailed->setObjectName(QStringLiteral("membersReadFailed"));
    m_membersFailed->hide();
    // The retry goes through setOrganId() with the stored id, so it takes a new generation and
    // hides this line again before reading.
    connect(m_membersFailed, &CReadFailedLine::sgRetry, this, [this] { setOrganId(m_organId); });
    contentGrid->addWidget(m_membersFailed, 0, 0);
    contentGrid->addWidget(m_table, 1, 0);
    contentGrid->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
}

void CChooseobjecterPage::setOrganId(const QString &organId)
{
    m_organId = organId;
    // The members of an organisation asked for earlier are not this page's
    // to show, though they join the context all the same.
    const std::function<bool()> stillShows = m_memberGeneration.next();
    // The generation has moved on by now, so an empty id starts no read but still makes the page
    // drop a reply that is under way.
    if (organId.isEmpty())
        return;
    m_membersFailed->hide();
    // The request takes the id as a number, the context lookup takes it as text, so both forms are
    // captured.
    const int queryOrganId = organId.toInt();
    // A read that fails says so above the table, whose link reads again.
    ReadAnswer::inPlace(this, m_membersFailed->shows(QStringLiteral("企业成员")))
            .about(stillShows)
            .fetch(
                    [queryOrganId] {
                        auto response = std::make_shared<ApiResponse<OrganMemberBody>>();
                        ApiService::instance()->getOrganMember(queryOrganId, 2, 0, response.get());
                        return response;
                    },
                    [organId](const std::shared_ptr<ApiResponse<OrganMemberBody>> &reply) {
                        // Works from the captured id, not from the page, since the members are
                        // filed under the organisation that was asked for, whatever the page shows
                        // by then. If the context does not hold that organisation, there is no
                        // name to file them with and the step ends.
                        KXOrganize *organ = contextService()->GetOrg(organId);
                        if (!organ)
                            return;
                        CFriendsImpl::instance()->OnSaveUser(
                                organId, organ->getName(),
                                organ->getExtendParam(QStringLiteral("organAbbreviation"), QStringLiteral("business"))
                                        .toString(),
                                reply->getBody().employeeList);
                    },
                    [this](const std::shared_ptr<ApiResponse<OrganMemberBody>> &reply) { showMembers(*reply); });
}

void CChooseobjecterPage::showMembers(const ApiResponse<OrganMemberBody> &reply)
{
    IContextService *context = contextService();
    const QList<EmployeeExt> &employees = reply.getBody().employeeList;
    m_members = employees;
    const QString ownId = IChatShell::current()->myself().buId;
    QList<QStringList> rows;
    for (const EmployeeExt &member : qAsConst(m_members)) {
        // Skipping the own user shifts the rows against m_members: for members A, own, B, row 1 is
        // B while m_members[1] is the own user. Take an id from the row; do not use a row number
        // on m_members.
        if (member.buId == ownId)
            continue;
        // Name and presence come from the reply, the avatar from the context; a member the context
        // does not know gets an empty avatar text.
        const KXUser *user = context->GetUser(member.buId);
        rows.append({user ? user->getAvatar() : QString(), member.nickName, QString::number(member.isOnline),
                     member.buId});
    }
    m_model->InsertItems(rows);
    for (int row = 0; row < rows.size(); ++row)
        m_table->setRowHeight(row, CChooseobjecterPageLocal::kRowHeight);
    // The 20 are the content grid's top and bottom margins of 10 each: 304 - 20 leaves 284 for the
    // table.
    m_table->setFixedHeight(m_content->height() - 20);
}

void CChooseobjecterPage::on_sendmsg(const QModelIndex &index)
{
    // A row without an id opens no chat, but the page closes all the same.
    const QString id = m_model->data(index, Qt::UserRole + 1).toString();
    if (!id.isEmpty())
        openUserChat(id, IChatShell::current()->myself().buId, QString(), true);
    close();
}
