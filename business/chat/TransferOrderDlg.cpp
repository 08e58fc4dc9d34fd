/*
 * Lets the user pick whom to hand an order to and which chat messages go along. loadTargets
 * fetches the candidates for the current mode, each reply stores its list, and ShowMembers
 * rebuilds the tree on the left from those lists. Choosing a row updates m_selectedIds and
 * m_selectedKind and decides whether messages in the transcript on the right can be ticked. The
 * calendar swaps the transcript to another day. The send button stores the ticked message ids,
 * checks the choice and accepts the dialog. The mode is fixed at construction, while setSessionId
 * fills the transcript separately from the targets.
 */
#include "business/chat/TransferOrderDlg.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/GroupServiceStaffInfoListBody.h"
#include "business/api/records/OrganInfoExtBody.h"
#include "business/api/records/OrganMemberBody.h"
#include "business/api/records/ServiceStaffListBody.h"
#include "business/chat/CTRVGraphicsView.h"
#include "business/chat/DayCalendar.h"
#include "business/chat/TOItemWidget.h"
#include "business/chat/transcript/ChatViewItemTypes.h"
#include "business/chat/transcript/MyChatViewModelAccess.h"
#include "business/context/ContextService.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/IChatShell.h"
#include "business/people/CFriendsImpl.h"
#include "business/services/BeiJingTime.h"
#include "business/services/ReadAnswer.h"
#include "business/widgets/CReadFailedLine.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXOrganize.h"
#include "platform/core/KXUser.h"
#include "ui/CKXChatViewConfiguration.h"
#include "ui/CKXChatViewItem.h"
#include "ui/CKXChatViewScene.h"
#include "ui/CKXMessageBox.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace TransferOrderDlgLocal {

const char kDayFormat[] = "yyyy-MM-dd";
constexpr int kTitleMode = 5;
constexpr int kTwoSideWidth = 1000;
constexpr uint kDaySeconds = 86400;

// One reply, fetched on the pool by call.
template<typename Body, typename Call>
std::shared_ptr<ApiResponse<Body>> fetched(Call call)
{
    // The shared pointer owns the reply while call writes through the raw pointer, and lets the
    // later callbacks use the same object without copying its body.
    auto reply = std::make_shared<ApiResponse<Body>>();
    call(reply.get());
    return reply;
}

// The own organisation's users join the context.
void fileColleagues(const QList<EmployeeExt> &employees)
{
    const QString organId = QString::number(IChatShell::current()->myself().organId);
    // Without a record of the own organisation there is no name to file the users under, so
    // nothing is saved.
    if (KXOrganize *organ = contextService()->GetOrg(organId)) {
        CFriendsImpl::instance()->OnSaveUser(
                organId, organ->getName(),
                organ->getExtendParam(QStringLiteral("organAbbreviation"), QStringLiteral("business")).toString(),
                employees);
    }
}

// Builds rich text for a row: the nick, then the status in green when getStatus is non-zero and
// grey when it is zero. Both parts are escaped, so a nick "A&B" becomes "A&amp;B". The nick is
// joined on after arg has run, so a "%1" inside a nick is not taken for the placeholder.
QString colleagueText(const KXUser *user)
{
    const QString status = user->getStatus() ? QStringLiteral("<font color=#57A64A >【%1】</font>")
                                              : QStringLiteral("<font color=#999999 >【%1】</font>");
    return user->getNick().toHtmlEscaped() + status.arg(user->getStatusSdec().toHtmlEscaped());
}

} // namespace TransferOrderDlgLocal

TransferOrderDlg::TransferOrderDlg(QWidget *parent) : TransferOrderDlg(ColleagueMode, false, false, parent) {}

TransferOrderDlg::TransferOrderDlg(int mode, bool singleChoice, bool showExcluded, QWidget *parent)
    : CTRVDialogTemplate<qss_dialog_universal, 0, 0>(parent),
      m_mode(mode),
      m_singleChoice(singleChoice),
      m_showExcluded(showExcluded)
{
    // Must come first: the connections and the day label below use widgets that buildForm creates.
    buildForm();
    // By hand: the calendar is no child, so binding by name would miss it.
    connect(m_cancel, &QPushButton::clicked, this, &TransferOrderDlg::on_pushButtonCancel_clicked);
    connect(m_send, &QPushButton::clicked, this, &TransferOrderDlg::on_pushButtonSend_clicked);
    connect(m_calendarButton, &QPushButton::clicked, this, &TransferOrderDlg::on_pushButtonCalendar_clicked);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            &TransferOrderDlg::on_colleagueTreeWidget_currentItemChanged);
    setFixedSize(600, 600);
    // Replaces the placeholder date from buildForm. Only the label changes; m_dayStart and
    // m_dayEnd are set by setDate.
    m_dayLabel->setText(BeiJingTime::today().toString(QString::fromLatin1(TransferOrderDlgLocal::kDayFormat)));

    m_calendar = DayCalendar::create();
    connect(m_calendar, &QCalendarWidget::clicked, this, &TransferOrderDlg::on_calendar_clicked);
    setTitle(QStringLiteral("转单"));
}

TransferOrderDlg::~TransferOrderDlg()
{
    // With no parent to delete it, the calendar has to be released here.
    delete m_calendar;
}

// Lays out a grid of two columns over a button bar: targets on the left, the transcript with its
// date filter on the right. It only creates widgets and wires the retry link; the constructor
// connects the rest.
void TransferOrderDlg::buildForm()
{
    QWidget *content = getParent();
    content->setStyleSheet(QStringLiteral("*{outline:0px;}QScrollBar:vertical{max-width:7px;}"));
    auto *grid = new QGridLayout(content);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    auto *college = new QFrame(content);
    // The object name must match the "#frameCollege" selector below, which keeps the style on this
    // frame and off its children. The other named frames with such selectors work the same way.
    college->setObjectName(QStringLiteral("frameCollege"));
    college->setFixedWidth(190);
    college->setStyleSheet(QStringLiteral("#frameCollege{background:#f9fafc;border:none;}"));
    auto *collegeColumn = new QVBoxLayout(college);
    collegeColumn->setSpacing(0);
    collegeColumn->setContentsMargins(0, 0, 0, 0);
    m_tree = new QTreeWidget(college);
    m_tree->setObjectName(QStringLiteral("colleagueTreeWidget"));
    m_tree->setHeaderHidden(true);
    m_tree->headerItem()->setText(0, QStringLiteral("1"));
    // Without indentation the target rows start at the same left edge as their header.
    m_tree->setIndentation(0);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setDropIndicatorShown(false);
    m_tree->setStyleSheet(QStringLiteral("QTreeWidget{background:transparent;border:none;}"
                                         "QTreeWidget::item{background:transparent;}"
                                         "QTreeWidget::item:hover{background:#E1EDF7;}"));
    m_targetsFailed = new CReadFailedLine(college);
    m_targetsFailed->setObjectName(QStringLiteral("targetsReadFailed"));
    m_targetsFailed->hide();
    // Retrying repeats the whole load, so in ServiceStaffMode both lists are fetched again even if
    // just one of them failed, and the current choice is dropped.
    connect(m_targetsFailed, &CReadFailedLine::sgRetry, this, &TransferOrderDlg::loadTargets);
    collegeColumn->addWidget(m_targetsFailed);
    collegeColumn->addWidget(m_tree);
    grid->addWidget(college, 0, 0);

    auto *record = new QFrame(content);
    record->setObjectName(QStringLiteral("frameMsgRecord"));
    record->setStyleSheet(QStringLiteral("#frameMsgRecord{background:#f9fafc;border-left:1px solid #d3dce6;}"));
    auto *recordGrid = new QGridLayout(record);
    recordGrid->setSpacing(0);
    recordGrid->setContentsMargins(0, 0, 0, 6);
    m_transcript = new CTRVGraphicsView(record);
    m_transcript->setObjectName(QStringLiteral("graphicsViewChatAll"));
    m_transcript->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_transcript->setStyleSheet(QStringLiteral("background:#f9fafc;border:none;"));
    recordGrid->addWidget(m_transcript, 0, 0);

    auto *filter = new QWidget(record);
    filter->setObjectName(QStringLiteral("widgetMsgFilter"));
    auto *filterRow = new QHBoxLayout(filter);
    filterRow->setSpacing(6);
    filterRow->setContentsMargins(10, 0, 0, 0);
    auto *date = new QFrame(filter);
    date->setObjectName(QStringLiteral("frameDate"));
    date->setStyleSheet(QStringLiteral("#frameDate{border:none;}"));
    auto *dateRow = new QHBoxLayout(date);
    dateRow->setSpacing(0);
    dateRow->setContentsMargins(0, 0, 0, 0);
    auto *dateCaption = new QLabel(QStringLiteral("日期："), date);
    dateCaption->setObjectName(QStringLiteral("labelCalendar"));
    dateCaption->setStyleSheet(QStringLiteral("font:14px;color:#666666;"));
    auto *calendarFrame = new QFrame(date);
    calendarFrame->setObjectName(QStringLiteral("frameCalendar"));
    calendarFrame->setStyleSheet(QStringLiteral("#frameCalendar{background:#FFFFFF;}"));
    auto *calendarRow = new QHBoxLayout(calendarFrame);
    calendarRow->setSpacing(6);
    calendarRow->setContentsMargins(0, 0, 0, 0);
    m_dayLabel = new QLabel(QStringLiteral("2018-08-08"), calendarFrame);
    m_dayLabel->setObjectName(QStringLiteral("labelCalendarVal"));
    m_dayLabel->setStyleSheet(QStringLiteral("font:14px;color:#666666;"));
    m_calendarButton = new QPushButton(calendarFrame);
    m_calendarButton->setObjectName(QStringLiteral("pushButtonCalendar"));
    m_calendarButton->setFixedSize(20, 20);
    m_calendarButton->setCursor(Qt::PointingHandCursor);
    m_calendarButton->setToolTip(QStringLiteral("日期"));
    m_calendarButton->setStyleSheet(
            QStringLiteral("QPushButton{border:none;image:url(:/Resources/Historyrecord/calendar.png);}"
                           "QPushButton:hover{image:url(:/Resources/Historyrecord/calendar2.png);}"));
    calendarRow->addWidget(m_dayLabel);
    calendarRow->addWidget(m_calendarButton);
    dateRow->addWidget(dateCaption);
    dateRow->addWidget(calendarFrame);
    filterRow->addWidget(date);
    filterRow->addStretch();
    recordGrid->addWidget(filter, 1, 0);
    grid->addWidget(record, 0, 1);

    auto *buttons = new QFrame(content);
    buttons->setObjectName(QStringLiteral("frameButtons"));
    buttons->setStyleSheet(QStringLiteral("#frameButtons{background:#f9fafc;border-top:1px solid #d3dce6;}"));
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setSpacing(6);
    // A left margin of -1 leaves that side to the style's default. The stretch added below pushes
    // both buttons to the right.
    buttonRow->setContentsMargins(-1, 10, 10, 10);
    m_cancel = new QPushButton(QStringLiteral("取消"), buttons);
    m_cancel->setObjectName(QStringLiteral("pushButtonCancel"));
    m_cancel->setFixedSize(90, 30);
    m_cancel->setStyleSheet(QStringLiteral("QPushButton{background:#FFFFFF;border:1px solid #2087d3;color:#2087d3;}"));
    m_send = new QPushButton(QStringLiteral("确定"), buttons);
    m_send->setObjectName(QStringLiteral("pushButtonSend"));
    m_send->setFixedSize(90, 30);
    m_send->setStyleSheet(QStringLiteral("QPushButton{background:#29A1F7;border:none;color:#FFFFFF;}"));
    buttonRow->addStretch();
    buttonRow->addWidget(m_cancel);
    buttonRow->addWidget(m_send);
    // Row 1, column 0, one row high and two columns wide, so the bar runs under both the targets
    // and the transcript.
    grid->addWidget(buttons, 1, 0, 1, 2);
}

// Empties the cached lists and the choice, then starts the requests for the mode: one for
// colleagues, two for service staff, one for a business group. Each request names its call, run on
// the pool, and the handler that stores the reply and redraws the tree.
void TransferOrderDlg::loadTargets()
{
    m_colleagues.clear();
    m_serviceOrgans.clear();
    m_serviceStaff.clear();
    m_groupServiceStaff.clear();
    // The choice is cleared with the lists, so ShowMembers has no row to restore unless the user
    // picks one before a reply comes in.
    m_selectedIds.clear();
    m_targetsFailed->hide();
    // Only the answers to the latest load are shown; the colleagues it
    // brought join the context whatever became of the dialog. A read that
    // fails says so above the list, whose link loads again.
    const std::function<bool()> stillShows = m_loadGeneration.next();
    // Makes a fresh ReadAnswer for each request. The two requests of ServiceStaffMode share one
    // stillShows, so a newer load outdates both together.
    const auto answer = [this, &stillShows] {
        ReadAnswer read = ReadAnswer::inPlace(this, m_targetsFailed->shows(QStringLiteral("转单对象")));
        read.about(stillShows);
        return read;
    };
    using namespace TransferOrderDlgLocal;
    if (m_mode == ColleagueMode) {
        answer().fetch(
                [] {
                    return fetched<OrganMemberBody>(
                            [](auto *reply) { ApiService::instance()->getColleagueList(QString(), reply); });
                },
                [](const std::shared_ptr<ApiResponse<OrganMemberBody>> &reply) {
                    // onColleaguesFinished looks the employees up in the context and leaves out
                    // those it cannot find, so the list it shows depends on this filing.
                    fileColleagues(reply->getBody().employeeList);
                },
                [this](const std::shared_ptr<ApiResponse<OrganMemberBody>> &reply) {
                    onColleaguesFinished(*reply);
                });
    } else if (m_mode == ServiceStaffMode) {
        // The two requests are independent and may finish in either order. Each handler redraws
        // with what has arrived, so one header can stand without rows until the other reply is in.
        answer().fetch(
                [] {
                    return fetched<OrganInfoExtBody>(
                            [](auto *reply) { ApiService::instance()->getServiceOrgans(reply); });
                },
                [this](const std::shared_ptr<ApiResponse<OrganInfoExtBody>> &reply) {
                    onServiceOrgansFinished(*reply);
                });
        answer().fetch(
                [] {
                    return fetched<ServiceStaffListBody>(
                            [](auto *reply) { ApiService::instance()->getTransferStaffList(reply); });
                },
                [this](const std::shared_ptr<ApiResponse<ServiceStaffListBody>> &reply) {
                    onTransferStaffFinished(*reply);
                });
    } else if (m_mode == GroupServiceMode) {
        // Copied so that the call on the pool does not touch the dialog, which belongs to the GUI
        // thread and may be gone by then.
        const int groupId = m_groupId;
        answer().fetch(
                [groupId] {
                    return fetched<GroupServiceStaffInfoListBody>([groupId](auto *reply) {
                        ApiService::instance()->getGroupTransferStaffList(groupId, reply);
                    });
                },
                [this](const std::shared_ptr<ApiResponse<GroupServiceStaffInfoListBody>> &reply) {
                    onGroupTransferStaffFinished(*reply);
                });
    }
}

// Turns the reply into the context's own KXUser records. The dialog keeps only pointers to them
// and does not delete them. Employees unknown to the context are skipped, so the list can be
// shorter than the reply.
void TransferOrderDlg::onColleaguesFinished(const ApiResponse<OrganMemberBody> &reply)
{
    const QList<EmployeeExt> &employees = reply.getBody().employeeList;
    const int ownOrgan = IChatShell::current()->myself().organId;
    IContextService *context = contextService();
    QList<KXUser *> users;
    for (const EmployeeExt &employee : employees) {
        if (KXUser *user = context->GetUser(employee.buId))
            users.append(user);
    }
    // ShowMembers reads the list back under the same key, the own organisation's id. Insert
    // replaces an earlier list instead of adding to it.
    m_colleagues.insert(ownOrgan, users);
    ShowMembers();
}

void TransferOrderDlg::onServiceOrgansFinished(const ApiResponse<OrganInfoExtBody> &reply)
{
    m_serviceOrgans = reply.getBody().organs;
    ShowMembers();
}

void TransferOrderDlg::onTransferStaffFinished(const ApiResponse<ServiceStaffListBody> &reply)
{
    m_serviceStaff = reply.getBody().list;
    ShowMembers();
}

void TransferOrderDlg::onGroupTransferStaffFinished(const ApiResponse<GroupServiceStaffInfoListBody> &reply)
{
    m_groupServiceStaff = reply.getBody().list;
    ShowMembers();
}

// Adds a top-level item owned by the tree. It gets no TOItemWidget, and that is how
// on_colleagueTreeWidget_currentItemChanged tells a header from a target.
QTreeWidgetItem *TransferOrderDlg::addHeader(const QString &text)
{
    auto *header = new QTreeWidgetItem(m_tree, QStringList{text});
    return header;
}

// Adds one target below header and returns false when the target is left out. text must already be
// safe as rich text; colleagueText escapes its parts itself, and the other callers escape the name
// they pass.
bool TransferOrderDlg::addTarget(QTreeWidgetItem *header, int kind, const QString &id, const QString &text,
                                 bool person)
{
    // Exclusion is by user id, and organisation ids are plain numbers too. With user 12 excluded,
    // organisation 12 still appears because its caller passes person as false.
    const bool excluded = person && m_excludedIds.contains(id);
    if (excluded && !m_showExcluded)
        return false;
    auto *item = new QTreeWidgetItem(header);
    auto *row = new TOItemWidget(kind, id, text);
    // An excluded user that is shown anyway looks ticked and greyed out. The tick is display only:
    // the id does not enter m_selectedIds, and ShowMembers skips disabled rows when it restores
    // the choice.
    if (excluded) {
        row->setChecked(true);
        row->setEnabled(false);
    }
    // The item must already belong to the tree, which is why it is created under header first.
    // From here on the tree owns the row widget.
    m_tree->setItemWidget(item, 0, row);
    return true;
}

// Gives the context a minimal user record for a staff member known only from a transfer list. The
// one name serves as name, nick and staff name, and both ids are stored as decimal strings.
// ShowMembers calls this on each rebuild, so the early return also keeps repeated calls from
// adding the user again.
void TransferOrderDlg::fileStaffUser(int userId, int organId, const QString &name)
{
    const QString id = QString::number(userId);
    IContextService *context = contextService();
    // A user the context already holds keeps its full record.
    if (context->GetUser(id))
        return;
    KXUser user;
    user.setID(id);
    user.setName(name);
    user.setNick(name);
    user.setStaffName(name);
    user.setOrgId(QString::number(organId));
    user.setAvatar(CFriendsImpl::instance()->DownloadImage(TRV_IMG_USER, id, QString()));
    context->OnAddUser(user);
}

// Rebuilds the whole tree from the cached lists and then puts the earlier choice back. filter
// applies to nicks in ColleagueMode only, which is also the only mode that leaves out the user's
// own entry. It can run at any time, since a list that has not arrived is simply empty.
void TransferOrderDlg::ShowMembers(const QString &filter)
{
    // Rebuilding must not count as the user's choice.
    const QSignalBlocker blocker(m_tree);
    // This destroys the row widgets along with their ticks. The choice survives in m_selectedIds
    // and m_selectedKind, because the blocked signal keeps the change handler from removing it.
    m_tree->clear();
    const QString ownId = IChatShell::current()->myself().buId;
    if (m_mode == ColleagueMode) {
        QTreeWidgetItem *header = addHeader(QStringLiteral("选择一个同事"));
        const QList<KXUser *> users = m_colleagues.value(IChatShell::current()->myself().organId);
        for (KXUser *user : users) {
            if (!user->getNick().contains(filter) || user->getID() == ownId)
                continue;
            addTarget(header, TOItemWidget::Person, user->getID(), TransferOrderDlgLocal::colleagueText(user), true);
        }
    } else if (m_mode == ServiceStaffMode) {
        QTreeWidgetItem *organs = addHeader(QStringLiteral("选择一个代购企业"));
        for (const OrganInfo &organ : qAsConst(m_serviceOrgans))
            addTarget(organs, TOItemWidget::Organisation, QString::number(organ.id), organ.organAbbr.toHtmlEscaped(),
                      false);
        QTreeWidgetItem *staff = addHeader(QStringLiteral("选择一个同事"));
        for (const ServiceStaffInfo &member : qAsConst(m_serviceStaff)) {
            // Filed before the row is added, so the context knows the user by the time the row can
            // be chosen.
            fileStaffUser(member.userId, member.organId, member.nickName);
            addTarget(staff, TOItemWidget::Person, QString::number(member.userId), member.nickName.toHtmlEscaped(),
                      true);
        }
    } else if (m_mode == GroupServiceMode) {
        QTreeWidgetItem *staff = addHeader(QStringLiteral("选择一个生意群客服"));
        for (const GroupServiceStaffInfo &member : qAsConst(m_groupServiceStaff)) {
            fileStaffUser(member.userId, member.organId, member.staffName);
            addTarget(staff, TOItemWidget::Person, QString::number(member.userId), member.staffName.toHtmlEscaped(),
                      true);
        }
    }
    m_tree->expandAll();
    // A reply that arrives after the choice keeps the chosen row current.
    if (m_selectedIds.isEmpty())
        return;
    // Finds the new row for the last chosen id. The kind is compared as well, since organisation
    // 12 and person 12 have the same id text. Signals are still blocked, so the tick is set by
    // hand here, and the messages the user has ticked are not replaced by the default selection.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        auto *row = qobject_cast<TOItemWidget *>(m_tree->itemWidget(*it, 0));
        if (row && row->isEnabled() && row->type() == m_selectedKind && row->id() == m_selectedIds.constLast()) {
            row->setChecked(true);
            m_tree->setCurrentItem(*it);
            break;
        }
    }
}

// Keeps m_selectedIds free of duplicates and in the order of choosing. Adding an id twice has no
// effect, nor does removing one that is absent.
void TransferOrderDlg::OnSelMember(const QString &id, bool isAdd)
{
    if (isAdd) {
        if (!m_selectedIds.contains(id))
            m_selectedIds.append(id);
    } else {
        m_selectedIds.removeOne(id);
    }
}

void TransferOrderDlg::setMessageSelection(bool on)
{
    m_transcript->setMultiSelect(on, true);
}

// Moves the choice from one row to the next and adapts the transcript. The old row is handled
// first, so going from A to B takes m_selectedIds from [A] through [] to [B]. previous is null on
// the first choice, and either item may be a header, which has no row widget.
void TransferOrderDlg::on_colleagueTreeWidget_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (previous) {
        if (auto *row = qobject_cast<TOItemWidget *>(m_tree->itemWidget(previous, 0))) {
            row->setChecked(false);
            OnSelMember(row->id(), false);
        }
    }
    if (!current)
        return;
    auto *row = qobject_cast<TOItemWidget *>(m_tree->itemWidget(current, 0));
    // A header is no target: the old choice has already been removed, so nothing is chosen now and
    // messages cannot be ticked.
    if (!row) {
        setMessageSelection(false);
        return;
    }
    row->setChecked(true);
    OnSelMember(row->id(), true);
    m_selectedKind = row->type();
    // A transfer to a person in ServiceStaffMode takes no chat record, so message selection goes
    // off. An organisation in that mode, or a target in the other two modes, continues below and
    // gets the latest messages preselected.
    if (m_mode == ServiceStaffMode && m_selectedKind == TOItemWidget::Person) {
        setMessageSelection(false);
        return;
    }
    setMessageSelection(true);
    m_transcript->scrollToBottom();
    selectLatestMessages(kDefaultSelection);
}

// Shows the latest messages of a session. The old ones are cleared before the lookup, so an
// unknown session leaves the transcript empty instead of showing another chat. Session and
// configuration are set before the messages are requested.
void TransferOrderDlg::setSessionId(const QString &sessionId)
{
    m_transcript->clearMessages();
    ChatSession *session = ChatSession::getSession(sessionId);
    if (!session)
        return;
    m_transcript->setShowAllMessages(session);
    m_transcript->configure(new CKXChatViewConfiguration(CKXChatViewMode(0), TransferOrderDlgLocal::kTwoSideWidth,
                                                         new MyChatViewModelAccess(session),
                                                         TransferOrderDlgLocal::kTitleMode));
    m_transcript->lastMessages(kShownMessages, CTRVGraphicsView::kAllTypes);
    m_transcript->setItemsUnread(false);
}

// Ticks up to count messages, walking back from the end of the scene's items. With count 2 and the
// items text, file, info, text, it ticks the last text, passes over the info line and ticks the
// file. Fewer are ticked when the items run out.
void TransferOrderDlg::selectLatestMessages(int count)
{
    const QList<QGraphicsItem *> items = m_transcript->chatScene()->getItems();
    int selected = 0;
    for (int i = items.size() - 1; i >= 0 && selected < count; --i) {
        auto *item = dynamic_cast<CKXChatViewItem *>(items.at(i));
        // Info lines and graphics items that are not chat bubbles are passed over without using up
        // the count.
        if (!item || item->getItemType() == ChatItem::InfoItem)
            continue;
        // The bubble is marked and the transcript is told as well, because the send button asks
        // the transcript, not the bubbles, for the chosen ids.
        item->setIsSelected(true);
        m_transcript->modifySelectItem(item, true);
        ++selected;
    }
}

void TransferOrderDlg::on_pushButtonCalendar_clicked()
{
    // The calendar is a separate window, so the position must be in screen coordinates. At the
    // fixed height of 600 it opens at (200, 310) within the dialog, just right of the 190-pixel
    // target column.
    m_calendar->move(mapToGlobal(QPoint(200, height() - 290)));
    m_calendar->show();
}

// Shows the picked day with nothing preselected, unlike choosing a target, which ticks the latest
// messages.
void TransferOrderDlg::on_calendar_clicked(const QDate &date)
{
    m_calendar->hide();
    setDate(date, false);
    // Follows the same rule as choosing a row. With no target, or with a person in
    // ServiceStaffMode, selection is not switched on; with an organisation, or a target in another
    // mode, it is. The check for an empty list is needed because m_selectedKind keeps its value
    // after the choice is removed.
    if ((m_mode != ServiceStaffMode || m_selectedKind == TOItemWidget::Organisation) && !m_selectedIds.isEmpty())
        setMessageSelection(true);
    m_transcript->setItemsUnread(false);
}

// Switches the transcript to a single day. The bounds must be set before OnSearchDateMsgsComplete,
// which reads them from the members.
void TransferOrderDlg::setDate(const QDate &date, bool bDefaultSel)
{
    m_transcript->clearMessages();
    m_dayLabel->setText(date.toString(QString::fromLatin1(TransferOrderDlgLocal::kDayFormat)));
    m_dayStart = uint(BeiJingTime::at(date).toSecsSinceEpoch());
    // For 2018-08-08, midnight in Beijing is 1533657600 and the end is 1533744000, the next
    // midnight. Messages from 1533657600 to 1533743999 therefore belong to the day.
    m_dayEnd = m_dayStart + TransferOrderDlgLocal::kDaySeconds;
    OnSearchDateMsgsComplete(bDefaultSel);
}

void TransferOrderDlg::OnSearchDateMsgsComplete(bool bDefaultSel)
{
    int count = 0;
    // The transcript excludes both bounds: one second earlier keeps a message
    // sent exactly at midnight in its day.
    m_transcript->loadMessagesByTime(m_dayStart - 1, m_dayEnd, CTRVGraphicsView::kAllTypes, &count);
    // Runs after loading because it picks from the items the scene holds at that moment.
    if (bDefaultSel)
        selectLatestMessages(kDefaultSelection);
}

void TransferOrderDlg::on_pushButtonCancel_clicked()
{
    reject();
}

// Closes the dialog only when the choice is valid; otherwise it shows a message and stays open, so
// the user can correct the choice and press again. Ticked messages are not required.
void TransferOrderDlg::on_pushButtonSend_clicked()
{
    // Read anew on each press, so an attempt that was turned down leaves no outdated ids behind.
    m_selectedMessageIds = m_transcript->selectedItems();
    if (m_selectedIds.isEmpty()) {
        CKXMessageBox::information(this, QStringLiteral("提示"), QStringLiteral("请选择转单对象"),
                                   CKXMessageBox::Ok, CKXMessageBox::StandardButton(0), true);
        return;
    }
    // The limit holds only in single-choice mode: two ids bring up the error there, while without
    // m_singleChoice they pass.
    if (m_singleChoice && m_selectedIds.size() > 1) {
        CKXMessageBox::error(this, QStringLiteral("人数错误"), QStringLiteral("选择人数不能超过1人"));
        return;
    }
    // Nothing is transferred here. The dialog ends as accepted, with the result left in
    // m_selectedIds, m_selectedKind and m_selectedMessageIds.
    accept();
}
