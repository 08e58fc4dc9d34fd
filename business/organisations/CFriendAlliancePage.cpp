/*
 * Lists business groups in one of two modes, chosen by the kind given at construction, and reacts
 * to clicks on their rows. Nothing is loaded by the constructor: InitBusinessGroupPage starts each
 * reload, and a successful reply goes to on_apiGetBusinessGroups_finished, which stores the groups
 * in m_groups, passes them to CFriendsImpl, reports the count and rebuilds the rows.
 * on_alliance_operator later searches the same m_groups to decide between a warning, a dialog and
 * a web tab. m_requestSeq ties a reply to the latest reload.
 */
#include "business/organisations/CFriendAlliancePage.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/BusinessGroupBody.h"
#include "business/cef3/JsOperations.h"
#include "business/context/DataContext.h"
#include "business/context/UIEventType.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/organisations/AddGroupDlg.h"
#include "business/people/CFriendsImpl.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/CReadFailedLine.h"
#include "platform/core/KXEventMessage.h"
#include "ui/CKXMessageBox.h"
#include "ui/KXModalDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace CFriendAlliancePageLocal {


// Giving the scroll bar's line buttons no height removes the arrows and leaves only the handle.
const char kTreeStyle[] =
        "QTreeWidget{outline:0px;border:0px;background:transparent;}"
        "QTreeWidget::item{width:625px;}"
        "QTreeWidget::item:hover{background:#E1EDF7;}"
        "QScrollBar:vertical{width:7px;border:0px;background:#F6F7F9;}"
        "QScrollBar::handle:vertical{background:rgba(100,100,100,20%);border-radius:3px;}"
        "QScrollBar::handle:vertical:hover{background:rgba(100,100,100,40%);}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;border:0px;}";

QFrame *makeFrame(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

} // namespace CFriendAlliancePageLocal

// buildForm has to run first, since m_add and m_empty are null until then.
CFriendAlliancePage::CFriendAlliancePage(int kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    buildForm();
    // Connected by hand: a by-name pass would also try the reply slots.
    connect(m_add, &QPushButton::clicked, this, &CFriendAlliancePage::on_pushButtonAdd_clicked);
    m_empty->setPixmap(QPixmap(QStringLiteral(":/Resources/back_logo.png")));
    // Looks only at the account; the first InitBusinessGroupPage decides again and takes the kind
    // into account as well.
    if (DataContext::getMyself().isMain == 0)
        m_add->hide();
}

CFriendAlliancePage::~CFriendAlliancePage() = default;

// Stacks the title bar, the failure line, the tree and the "no data" picture in one column. All of
// them exist from the start, and later code only switches their visibility.
void CFriendAlliancePage::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CFriendAlliancePage"));
    setWindowTitle(QStringLiteral("CFriendAlliancePage"));
    resize(707, 639);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame *frame = CFriendAlliancePageLocal::makeFrame(this, "frame");
    frame->setStyleSheet(QStringLiteral(".QFrame{background-color:#ffffff;border:0px;}"));
    outer->addWidget(frame);
    auto *column = new QVBoxLayout(frame);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(5);
    column->setContentsMargins(0, 0, 0, 0);

    auto *titleBar = new QWidget(frame);
    titleBar->setObjectName(QStringLiteral("widget"));
    titleBar->setFixedHeight(36);
    titleBar->setStyleSheet(QStringLiteral("QWidget{border-bottom:1px solid #D4DCE6;font 14px; color:black;}"));
    auto *titleRow = new QHBoxLayout(titleBar);
    titleRow->setObjectName(QStringLiteral("horizontalLayout"));
    titleRow->setSpacing(5);
    titleRow->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(QStringLiteral("我加入的群"), titleBar);
    m_title->setObjectName(QStringLiteral("labelTitle"));
    m_title->setStyleSheet(QStringLiteral(
            ".QLabel{border:0px;background:transparent;margin-left:10px;color:#454545;font:bold 14px }"));
    titleRow->addWidget(m_title);
    titleRow->addStretch();
    m_add = new QPushButton(QStringLiteral("查找生意群"), titleBar);
    m_add->setObjectName(QStringLiteral("pushButtonAdd"));
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setStyleSheet(QStringLiteral(
            "QPushButton{border:0px;background:transparent;font:14px;color:#20a0ff;margin-right:10px;}"
            "QPushButton:hover,QPushButton:pressed{color:#2087d3;}"));
    titleRow->addWidget(m_add);
    column->addWidget(titleBar);
    m_readFailed = new CReadFailedLine(frame);
    // A retry is an ordinary reload with its own sequence number, so it also outdates a request
    // still under way.
    connect(m_readFailed, &CReadFailedLine::sgRetry, this, &CFriendAlliancePage::InitBusinessGroupPage);
    column->addWidget(m_readFailed);

    m_tree = new QTreeWidget(frame);
    m_tree->setObjectName(QStringLiteral("treeWidget"));
    m_tree->setColumnCount(1);
    // Never seen, as the header is hidden on the next line.
    m_tree->headerItem()->setText(0, QStringLiteral("1"));
    m_tree->header()->hide();
    // Without the indentation the row widgets start at the left edge of the tree.
    m_tree->setIndentation(0);
    m_tree->setStyleSheet(QString::fromLatin1(CFriendAlliancePageLocal::kTreeStyle));
    column->addWidget(m_tree);

    QFrame *content = CFriendAlliancePageLocal::makeFrame(frame, "frameContent");
    auto *contentRow = new QHBoxLayout(content);
    contentRow->setObjectName(QStringLiteral("horizontalLayoutContent"));
    contentRow->setSpacing(0);
    contentRow->setContentsMargins(10, 20, 10, 20);
    // updateEmptyView and the failure handler switch this inner frame, not the content frame
    // around it.
    m_noData = CFriendAlliancePageLocal::makeFrame(content, "frameNoData");
    auto *noDataRow = new QHBoxLayout(m_noData);
    noDataRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    noDataRow->setSpacing(0);
    noDataRow->setContentsMargins(0, 0, 0, 0);
    // Together with the stretch after the label, this centres the 200 px picture.
    noDataRow->addStretch();
    m_empty = new QLabel(m_noData);
    m_empty->setObjectName(QStringLiteral("labelEmpty"));
    m_empty->setFixedSize(200, 200);
    noDataRow->addWidget(m_empty);
    noDataRow->addStretch();
    contentRow->addWidget(m_noData);
    column->addWidget(content);
}

// The -1 for other kinds is not reported through sgUpdateCount, because InitBusinessGroupPage
// returns before it sends a request for them.
int CFriendAlliancePage::entryType() const
{
    return m_kind == 0 ? 3 : m_kind == 1 ? 4 : -1;
}

// Names the web page that on_alliance_operator opens for a group; empty for kinds other than 0 and
// 1.
QString CFriendAlliancePage::menuCode() const
{
    return m_kind == 0 ? QStringLiteral("t_businessindex") : m_kind == 1 ? QStringLiteral("t_groupmindex") : QString();
}

// Each kind reads its own field, with 0 meaning under review. A group with applyType 0 and
// resultType 1 is pending on a page of kind 0 but not on one of kind 1.
bool CFriendAlliancePage::isPending(const BusinessGroupInfo &group) const
{
    return (m_kind == 0 && group.applyType == 0) || (m_kind == 1 && group.resultType == 0);
}

void CFriendAlliancePage::InitBusinessGroupPage()
{
    // Set before the check of the kind, so the button is also hidden on a page of an unknown kind.
    // With kind 1 and a non-zero isMain it shows; with kind 0 it does not, whatever the account.
    m_add->setVisible(m_kind == 1 && DataContext::getMyself().isMain != 0);
    if (m_kind != 0 && m_kind != 1)
        return;
    m_title->setText(m_kind == 0 ? QStringLiteral("我管理的群") : QStringLiteral("我加入的群"));
    // Two quick reloads get, say, 1 and 2. When the reply to 1 comes in, m_requestSeq is already
    // 2, so the check in about() fails and that reply is not applied.
    const quint64 sequence = ++m_requestSeq;
    // Copied so that the fetching lambda, which runs in the background, need not capture the page:
    // the page belongs to the GUI thread and may be gone by then.
    const bool managed = m_kind == 0;
    // An earlier reload answering late would bring back an older list. A
    // failed reload is not an empty list: the groups shown stay, as does
    // their count (a count of none would hide the managed groups' entry).
    ReadAnswer::inPlace(this,
                        [this](const WriteVerdict &verdict) {
                            // The title was set above for this kind, so the message names the
                            // right list. If no groups have been loaded yet, the tree is hidden as
                            // well and the failure line stands alone.
                            m_readFailed->showFailure(m_title->text(), verdict);
                            m_noData->hide();
                            m_tree->setVisible(!m_groups.isEmpty());
                        })
            .about([this, sequence] { return m_requestSeq == sequence; })
            .fetchTo(
                    [managed]() {
                        // The service call only borrows the pointer; ownership passes on with the
                        // return and ends in the reply slot.
                        auto response = std::make_unique<ApiResponse<BusinessGroupBody>>();
                        if (managed)
                            ApiService::instance()->getManagerBusiGroupList(response.get());
                        else
                            ApiService::instance()->getBusinessGroupList(response.get());
                        return response;
                    },
                    &CFriendAlliancePage::on_apiGetBusinessGroups_finished);
}

// m_groups is replaced first, because the count and the rows are both taken from it. An empty list
// is a normal result: it reports a count of 0 and leads to the "no data" picture.
void CFriendAlliancePage::on_apiGetBusinessGroups_finished(std::unique_ptr<ApiResponse<BusinessGroupBody>> response)
{
    // Removes the message that an earlier failed reload may have left.
    m_readFailed->hide();
    m_groups = response->getBody().grpInfos;
    CFriendsImpl::instance()->OnSaveBusinessGroups(m_groups);
    emit sgUpdateCount(entryType(), m_groups.size());
    showGroupList();
}

// Rebuilds the rows from scratch in the order of m_groups. clear() discards the old items together
// with their row widgets, so pointers to rows must not be kept across a reload.
void CFriendAlliancePage::showGroupList()
{
    m_tree->clear();
    for (const BusinessGroupInfo &group : qAsConst(m_groups)) {
        // Naming the tree as parent adds the item at once, which setItemWidget below depends on.
        auto *item = new QTreeWidgetItem(m_tree, 0);
        KXItemWidgetParam param;
        // The same value for both kinds of page, unlike entryType().
        param.kind = 3;
        // Travels as text and is turned back into a number on a click: 57 becomes "57" here and 57
        // again in on_alliance_operator.
        param.id = QString::number(group.id);
        param.name = group.grpName;
        param.list = m_tree;
        auto *row = new KXItemWidget(param);
        connect(row, &KXItemWidget::sgItemOperator, this, &CFriendAlliancePage::on_alliance_operator);
        if (isPending(group)) {
            auto *mark = new QLabel(QStringLiteral("（审核中）"), this);
            mark->setFixedSize(80, 30);
            mark->setStyleSheet(QStringLiteral("QLabel{font:14px;color:#666666;}"));
            row->addOperatorWidget(true, mark);
        }
        // Hands the row widget to the tree, which deletes it with the item. The item itself gets
        // no text, since the widget lies on top of it.
        m_tree->setItemWidget(item, 0, row);
    }
    updateEmptyView();
}

// Shows either the tree or the picture, never both. It runs only after a successful reload; a
// failed one sets the visibility itself.
void CFriendAlliancePage::updateEmptyView()
{
    const bool any = !m_groups.isEmpty();
    m_noData->setVisible(!any);
    m_tree->setVisible(any);
}

void CFriendAlliancePage::on_pushButtonAdd_clicked()
{
    KXModalDialog<AddGroupDlg> dialog(new AddGroupDlg(this));
    // The application may be answered after the dialog is gone: the page
    // reloads its groups whenever the server took one.
    dialog->setOnApplied([page = QPointer<CFriendAlliancePage>(this)] {
        // The QPointer becomes null when the page is destroyed, so an answer arriving after that
        // does nothing.
        if (page)
            page->InitBusinessGroupPage();
    });
    // Blocks until the dialog closes, which is why the callback is set beforehand.
    dialog.exec();
}

// Looks the row's group up by id and picks one of three outcomes: a warning for a pending managed
// group, a details dialog for a pending joined one, and the web tab for the rest.
void CFriendAlliancePage::on_alliance_operator(KXItemWidget *row, KXItemWidgetOperator operation)
{
    if (!row)
        return;
    const QString id = row->getId();
    const int groupId = id.toInt();
    bool pending = false;
    QString name;
    // Only a pending group counts as a match. One that has passed review, or is no longer in
    // m_groups, leaves pending false and goes on to the web tab.
    for (const BusinessGroupInfo &group : qAsConst(m_groups)) {
        if (group.id == groupId && isPending(group)) {
            pending = true;
            // Copied because the dialog below runs its own event loop, during which a reload may
            // replace m_groups.
            name = group.grpName;
            break;
        }
    }
    // Other row operations are ignored on this page.
    if (operation != ItemOperatorDetail)
        return;
    if (pending && m_kind == 0) {
        CKXMessageBox::warning(this, QStringLiteral("提示"), QStringLiteral("生意群审核中,暂时无法查看详情!"),
                               CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
        return;
    }
    // No setOnApplied here, unlike in on_pushButtonAdd_clicked: this dialog only shows the group,
    // so closing it triggers no reload.
    if (pending && m_kind == 1) {
        KXModalDialog<AddGroupDlg> dialog(new AddGroupDlg(this));
        dialog->showGroupDetail(groupId, name);
        dialog.exec();
        return;
    }
    // The id is passed on as text. A click on group 57 on a page of kind 1 asks for the tab
    // "t_groupmindex" with grpId "57".
    KXEventMessage message;
    message.setInfoString(makeOpenTabScript(menuCode(), QVariantMap{{QStringLiteral("grpId"), id}}));
    EventMessageReceiver::instance()->notifyUIEvent(UIEventRunToolsScript, message);
}
