/*
 * Shows one contact group as a paged, filterable list of member organisations, with a second tab
 * of offline organisations for the customer and supplier groups. InitGroupPage resets the page
 * through setGroup and starts the first reads side by side; later paging, searching and tab
 * changes go through getGroupMember or getCimOrgans. Each request made here carries a stamp of
 * group id and sequence number, and current() tells whether a reply still belongs to the latest
 * one. A member reply refills m_members and m_labels, from which the rows, tag buttons, pager and
 * counts are redrawn. The two tabs share one pager, and the checked tab button decides which list
 * it turns.
 */
#include "business/contacts/CFriendGroupPage.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/CimOrganBody.h"
#include "business/api/records/GroupMemberBody.h"
#include "business/api/records/OrganGroups.h"
#include "business/contacts/CGroupMemberItemWidget.h"
#include "business/contacts/IContactsWindows.h"
#include "business/context/DataContext.h"
#include "business/people/CFriendsImpl.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/CPageWidget.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/editors/CAreaWidget.h"
#include "business/widgets/FlowLayout.h"
#include "business/widgets/QLightBoxWidget.h"
#include "ui/KXUiUtils.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// Used both as the size asked of the service and as the limit below which setPager hides the
// pager, so the two agree.
constexpr int kPageSize = 10;
// Keys of the map that travels with a request: stamp() writes the first two and current() reads
// them back, while the page index tells the reply handler which page it holds.
const QString kGroupKey = QStringLiteral("groupId");
const QString kSequenceKey = QStringLiteral("sequence");
const QString kPageIndexKey = QStringLiteral("pageIndex");

const QString kCustomers = QStringLiteral("KH");
const QString kSuppliers = QStringLiteral("GYS");

const QString kTabLook = QStringLiteral(
        "QPushButton{text-align:left;padding-left:10px;border:none;border-right:1px solid #D3DCE6;"
        "font:bold 14px;color:#282828;background:transparent;}"
        "QPushButton:checked{color:#20a0ff;background:#EFFAFE;}");
const QString kTitleLook = QStringLiteral(
        "QPushButton{border:none;background:transparent;text-align:left;padding-left:10px;"
        "font:bold 14px;color:#282828;}");

QString counted(const QString &text, int count)
{
    return QStringLiteral("%1 (%2)").arg(text).arg(count);
}

// A failure line just above a tab's no-data panel, in its layout.
CReadFailedLine *failureLineAbove(QWidget *noData)
{
    // A parent without a box layout gives null here; the line is then still created and owned by
    // that parent, but not placed in a layout.
    auto *column = qobject_cast<QBoxLayout *>(noData->parentWidget()->layout());
    auto *line = new CReadFailedLine(noData->parentWidget());
    if (column)
        column->insertWidget(column->indexOf(noData), line);
    return line;
}

} // namespace

CFriendGroupPage::CFriendGroupPage(QWidget *parent)
    : CWidgetBase(parent), ui(std::make_unique<CFriendGroupPageForm>())
{
    ui->setupUi(this);
    buildOwnWidgets();
}

// Defaulted here, where the form's full type is known, because destroying the unique_ptr needs it.
CFriendGroupPage::~CFriendGroupPage() = default;

// Runs once, after setupUi, since it fills and connects widgets that the form has to have created
// already.
void CFriendGroupPage::buildOwnWidgets()
{
    ui->labelEmpty->setPixmap(QPixmap(QStringLiteral(":/Resources/back_logo.png")));
    ui->labelPriceNoData->hide();
    ui->labelCustomNoData->hide();
    ui->offlineNoData->hide();
    // The columns must exist before the widths are set further down: resizing a section the header
    // does not have does nothing.
    ui->tableWidget->setColumnCount(7);

    // Being exclusive, the group unchecks one tab when the other is checked. The rest of the page
    // relies on this when it asks pushButtonFriends->isChecked() to learn which tab is open.
    auto *tabs = new QButtonGroup(this);
    tabs->setExclusive(true);
    tabs->addButton(ui->pushButtonFriends);
    tabs->addButton(ui->pushButtonOffline);

    m_pageWidget = new CPageWidget(ui->frame);
    m_pageWidget->hide();
    connect(m_pageWidget, &CPageWidget::sgJumpToPage, this, &CFriendGroupPage::onUpdateMemberPage);
    ui->verticalLayout_2->addWidget(m_pageWidget);

    m_priceTagLayout = new FlowLayout(ui->priceFrame, 4, 10, 3);
    m_customTagLayout = new FlowLayout(ui->customFrame, 4, 10, 3);

    // The narrow box shows the hint cut short; the whole of it is its tip.
    const QString hint = QStringLiteral("企业名称/简称关键字、首字母、手机号搜索");
    ui->lineEdit->setPlaceholderText(GetElidedText(hint, ui->lineEdit->font(), ui->lineEdit->width()));
    ui->lineEdit->setToolTip(hint);

    QHeaderView *header = ui->tableWidget->horizontalHeader();
    // Pairs of column and width in pixels. Column 3 is left out and keeps the size the header
    // gives it.
    const QList<QPair<int, int>> widths{{0, 100}, {1, 60}, {2, 90}, {4, 90}, {5, 45}, {6, 138}};
    for (const auto &width : widths)
        header->resizeSection(width.first, width.second);

    m_membersFailed = failureLineAbove(ui->frameNoData);
    // The lambda reads m_membersFailedPage when the user clicks, not when the connection is made,
    // so the retry asks for the page stored by then.
    connect(m_membersFailed, &CReadFailedLine::sgRetry, this, [this] { getGroupMember(m_membersFailedPage); });
    m_offlineFailed = failureLineAbove(ui->offlineNoData);
    connect(m_offlineFailed, &CReadFailedLine::sgRetry, this, [this] { getCimOrgans(m_offlineFailedPage); });

    // A white veil over the whole page, about 70% opaque (180 of 255), so the old content shows
    // through faintly during a read.
    m_loadingPage = new QLightBoxWidget(this, false);
    m_loadingPage->hide();
    m_loadingPage->setColor(QColor(255, 255, 255, 180));
    auto *grid = new QGridLayout(m_loadingPage);
    // Rows 0 and 2 share the spare height equally, as columns 0 and 3 share the spare width, which
    // keeps the spinner's cell in the middle at any page size.
    grid->setRowStretch(0, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(3, 1);
    auto *spinner = new QLabel(m_loadingPage);
    // QLabel does not take ownership of a movie, so the spinner is made its parent to have it
    // deleted along.
    auto *movie = new QMovie(QStringLiteral(":Resources/friendpage/loader.gif"), QByteArray(), spinner);
    spinner->setMovie(movie);
    movie->start();
    grid->addWidget(spinner, 1, 2, Qt::AlignRight);
}

// Raises the counter before writing it, so taking a stamp at once outdates the previous one: with
// the counter at 4 the new request carries 5, and a late reply stamped 4 fails current(). Call it
// just once per request. Members and offline organisations have separate counters, so a read of
// one does not cancel a read of the other.
QVariantMap CFriendGroupPage::stamp(quint64 &sequence) const
{
    return {{kGroupKey, m_groupID}, {kSequenceKey, ++sequence}};
}

// Both parts have to match. The group id also rejects a reply that arrives after setGroup has
// moved to another group but before a new request has raised this counter.
bool CFriendGroupPage::current(const QVariantMap &userMap, quint64 sequence) const
{
    return userMap.value(kGroupKey).toInt() == m_groupID && userMap.value(kSequenceKey).toULongLong() == sequence;
}

// Switches the page's state and tabs to another group without reading any list. The counts start
// at 0 rather than a negative value, because onUpdateGroupCount does nothing while either is
// negative.
void CFriendGroupPage::setGroup(int groupID, bool showOffline)
{
    m_groupID = groupID;
    m_memberCount = 0;
    m_offlineCount = 0;
    const OrganGroups group = DataContext::getGroup(groupID);
    m_groupCode = group.groupCode;

    ui->stackedWidget->setCurrentIndex(0);
    // The starting point for every group; the customer branch below may still move to the offline
    // tab.
    ui->pushButtonFriends->setChecked(true);
    ui->pushButtonFriends->setText(group.groupName);
    if (m_groupCode == kCustomers) {
        ui->pushButtonOffline->show();
        ui->pushButtonOffline->setText(QStringLiteral("线下客户"));
        (showOffline ? ui->pushButtonOffline : ui->pushButtonFriends)->setChecked(true);
        ui->pushButtonFriends->setStyleSheet(kTabLook);
        ui->pushButtonImportOffline->show();
        // showOffline is honoured for the customer group alone; a supplier group opens on its
        // friends tab even when it is set.
        if (showOffline) {
            ui->stackedWidget->setCurrentIndex(1);
            ui->tableWidget->horizontalHeader()->setVisible(true);
        }
    } else if (m_groupCode == kSuppliers) {
        ui->pushButtonOffline->show();
        ui->pushButtonOffline->setText(QStringLiteral("线下供应商"));
        ui->pushButtonFriends->setStyleSheet(kTabLook);
        ui->pushButtonImportOffline->hide();
    } else {
        ui->pushButtonOffline->hide();
        ui->pushButtonFriends->setStyleSheet(kTitleLook);
    }
    // Lets the next member total count as the size of the whole group, which holds because the
    // filters are cleared below.
    m_searched = false;
    ui->widgetPriceTag->setVisible(m_groupCode == kCustomers);
    m_selectedTags.clear();
    resetFilters();
}

void CFriendGroupPage::InitGroupPage(int groupID, bool showOffline)
{
    // Has to come first: stamp() takes m_groupID, and the choice of reads below depends on
    // m_groupCode.
    setGroup(groupID, showOffline);
    // Nothing is known of the group yet: no list, and no "no results" either.
    ui->frameNoData->hide();
    ui->offlineNoData->hide();
    m_membersFailed->hide();
    m_offlineFailed->hide();
    showLoadingPage(true, true);

    // The members and the first page of offline organisations are read side
    // by side, so that the wait (and a failure's) is that of one read. The
    // group's code is read here: the data context belongs to the GUI thread.
    const bool hasOffline = m_groupCode == kCustomers || m_groupCode == kSuppliers;
    const bool offlineTab = showOffline && m_groupCode == kCustomers;
    // Set before either read starts, so an early answer cannot bring the count to zero and lift
    // the loading veil while the other read is still out.
    m_firstReadsOut = hasOffline ? 2 : 1;
    const QVariantMap members = stamp(m_memberSequence);
    ReadAnswer::inPlace(this,
                        [this](const WriteVerdict &verdict) {
                            showMembersFailed(verdict, 1);
                            firstReadDone();
                        })
            .about([this, members] { return current(members, m_memberSequence); })
            .fetch(
                    [groupID]() {
                        // Works on the captured groupID and a response of its own and touches no
                        // field of the page, as it does not run on the GUI thread.
                        auto response = std::make_shared<ApiResponse<GroupMemberBody>>();
                        ApiService::instance()->getDefaultGroupsMember(1, kPageSize, groupID, QString(), 0, 0, 0, {},
                                                                       1, 0, 0, response.get());
                        return response;
                    },
                    [this, offlineTab](const std::shared_ptr<ApiResponse<GroupMemberBody>> &response) {
                        showFirstMembers(*response, offlineTab);
                        firstReadDone();
                    });
    if (!hasOffline)
        return;
    const QVariantMap offline = stamp(m_offlineSequence);
    // The offline tab says its failure when it is the one shown; otherwise
    // it reads again when it is opened.
    ReadAnswer::inPlace(this,
                        [this, offlineTab](const WriteVerdict &verdict) {
                            if (offlineTab)
                                showOfflineFailed(verdict, 1);
                            firstReadDone();
                        })
            .about([this, offline] { return current(offline, m_offlineSequence); })
            .fetch(
                    [groupID]() {
                        auto response = std::make_shared<ApiResponse<CimOrganBody>>();
                        ApiService::instance()->getCimOrganList(1, kPageSize, QString(), 0, groupID, 0, 0, 0,
                                                                response.get());
                        return response;
                    },
                    [this, offlineTab](const std::shared_ptr<ApiResponse<CimOrganBody>> &response) {
                        // A negative count is taken as 0, so that onUpdateGroupCount does not skip
                        // the update.
                        m_offlineCount = qMax(0, response->getRecordsCount());
                        takeOfflineOrgans(response->getBody().cims);
                        onUpdateGroupCount();
                        // The pager and the table are set just when this tab is in front;
                        // otherwise the shared pager belongs to the members' reply.
                        if (offlineTab) {
                            setPager(m_offlineCount, 1);
                            ui->tableWidget->setRowCount(qMin(m_offlineOrgans.size(), kPageSize));
                            showOfflineOrgans();
                        }
                        firstReadDone();
                    });
}

// Takes the first, unfiltered page of members. Unlike ongetGroupMemberfinished it always stores
// the total as the group's size, and it leaves the pager alone when the offline tab is the one
// shown.
void CFriendGroupPage::showFirstMembers(const ApiResponse<GroupMemberBody> &response, bool offlineTab)
{
    m_members = response.getBody().organs;
    m_memberCount = qMax(0, response.getRecordsCount());
    m_labels.clear();
    for (const GroupMemberLable &label : response.getBody().labels)
        m_labels.insert(label.id, label);
    CFriendsImpl::instance()->OnSaveFriends(m_members);
    onUpdateGroupCount();
    if (!offlineTab)
        setPager(m_memberCount, 1);
    showMembers();
    showTags();
}

// Called once for each first read, on success and on failure alike. With two reads out, the first
// call goes from 2 to 1 and keeps the veil; the second reaches 0 and removes it.
void CFriendGroupPage::firstReadDone()
{
    if (--m_firstReadsOut <= 0)
        showLoadingPage(false, true);
}

void CFriendGroupPage::showLoadingPage(bool show, bool enable)
{
    m_loadingPage->setVisible(show);
    if (show)
        m_loadingPage->raise();
    // With enable set, listeners get false when loading starts and true when it ends; without it
    // the veil changes silently.
    if (enable)
        emit sgLoadingFinished(!show);
}

void CFriendGroupPage::setPager(int total, int page)
{
    // Ten records or fewer fit on one page and need no pager; 11 bring it up with a second page.
    if (total <= kPageSize) {
        m_pageWidget->hide();
        return;
    }
    m_pageWidget->show();
    m_pageWidget->setPageInfo(total, kPageSize, page);
}

// Reads the filters from the widgets at the moment of the call, so callers set or clear them
// first. The reply lands in ongetGroupMemberfinished, or in showMembersFailed with the page asked
// for.
void CFriendGroupPage::getGroupMember(int pageIndex, bool)
{
    // The checked tags are kept by id because showTags deletes the buttons when the reply comes
    // and checks the new ones from this list.
    m_selectedTags.clear();
    for (auto it = m_tagButtons.cbegin(); it != m_tagButtons.cend(); ++it) {
        if (it.value()->button()->isChecked())
            m_selectedTags << it.key();
    }
    int province = 0;
    int city = 0;
    int district = 0;
    ui->groupAreaWidget->getCurrentArea(province, city, district);
    const QString keyword = ui->lineEdit->text();
    showLoadingPage(true);

    QVariantMap stamped = stamp(m_memberSequence);
    stamped.insert(kPageIndexKey, pageIndex);
    // Local copies for the lambda below: naming the members inside it would make [=] capture this
    // and read them off the GUI thread.
    const int groupID = m_groupID;
    const QList<int> labels = m_selectedTags;
    ReadAnswer::inPlace(this,
                        [this, pageIndex](const WriteVerdict &verdict) {
                            showMembersFailed(verdict, pageIndex);
                            showLoadingPage(false);
                        })
            .about([this, stamped] { return current(stamped, m_memberSequence); })
            .fetchTo(
                    [=]() {
                        auto reply = std::make_unique<ApiResponse<GroupMemberBody>>();
                        reply->getUserMap() = stamped;
                        ApiService::instance()->getDefaultGroupsMember(pageIndex, kPageSize, groupID, keyword,
                                                                       province, city, district, labels, 1, 0, 0,
                                                                       reply.get());
                        return reply;
                    },
                    &CFriendGroupPage::ongetGroupMemberfinished);
}

void CFriendGroupPage::ongetGroupMemberfinished(std::unique_ptr<ApiResponse<GroupMemberBody>> response)
{
    m_members = response->getBody().organs;
    const int total = qMax(0, response->getRecordsCount());
    // A search total must not replace the group's size. With 42 members and a search that finds 3,
    // the tab still says 42, while the pager is set from 3 and hides.
    if (!m_searched) {
        m_memberCount = total;
        onUpdateGroupCount();
    }
    const int pageIndex = response->getUserMap().value(kPageIndexKey).toInt();
    m_labels.clear();
    for (const GroupMemberLable &label : response->getBody().labels)
        m_labels.insert(label.id, label);
    CFriendsImpl::instance()->OnSaveFriends(m_members);
    setPager(total, pageIndex);
    showMembers();
    showTags();
    showLoadingPage(false);
}

// Redraws the rows from m_members. While the offline tab is open it still fills the tree, but does
// not bring up the tree or the no-data panel.
void CFriendGroupPage::showMembers()
{
    m_membersFailed->hide();
    QTreeWidget *tree = ui->memberTreeWidget;
    if (!m_members.isEmpty()) {
        ui->frameNoData->hide();
        if (ui->pushButtonFriends->isChecked())
            tree->show();
    } else if (ui->pushButtonFriends->isChecked()) {
        tree->hide();
        ui->frameNoData->show();
    }
    // Clearing also removes the row widgets, which the tree owns since setItemWidget; no pointer
    // to a row may be kept across a redraw.
    tree->clear();
    for (const FriendInfo &organ : qAsConst(m_members)) {
        auto *item = new QTreeWidgetItem(tree);
        auto *row = new CGroupMemberItemWidget(QString::number(organ.id), organ.name, organ.mode,
                                               organ.strictSelection, false, tree);
        tree->setItemWidget(item, 0, row);
        connect(row, &CGroupMemberItemWidget::sgItemClicked, this, &CFriendGroupPage::onMemberOperator);
        row->adjustSize();
    }
}

// Rebuilds all tag buttons from m_labels, so the tags offered follow each member reply. A chosen
// tag missing from the reply gets no button and drops out of the selection at the next
// getGroupMember.
void CFriendGroupPage::showTags()
{
    qDeleteAll(m_tagButtons);
    m_tagButtons.clear();
    int priceTags = 0;
    int customTags = 0;
    for (const GroupMemberLable &label : qAsConst(m_labels)) {
        // Type 2 is a price tag and type 1 a custom tag; a label of another type gets no button.
        const bool price = label.type == 2;
        if (!price && label.type != 1)
            continue;
        auto *button = new TagButton(label.labelName, QString::number(label.id),
                                     price ? ui->priceFrame : ui->customFrame);
        (price ? m_priceTagLayout : m_customTagLayout)->addWidget(button);
        ++(price ? priceTags : customTags);
        // setChecked does not emit clicked, so restoring the choice does not run onItemClicked.
        button->setChecked(m_selectedTags.contains(label.id));
        connect(button->button(), &QPushButton::clicked, this, &CFriendGroupPage::onItemClicked);
        m_tagButtons.insert(label.id, button);
    }
    ui->labelPriceNoData->setVisible(priceTags == 0);
    ui->priceFrame->setVisible(priceTags > 0);
    ui->labelCustomNoData->setVisible(customTags == 0);
    ui->customFrame->setVisible(customTags > 0);
}

// Adjusts the checks alone; the choice takes effect at the next getGroupMember. Unchecking a tag
// needs no further work and returns early.
void CFriendGroupPage::onItemClicked(bool check)
{
    auto *inner = qobject_cast<QPushButton *>(sender());
    // The signal comes from the push button inside the TagButton, so the tag is its parent.
    auto *tag = inner ? dynamic_cast<TagButton *>(inner->parentWidget()) : nullptr;
    if (!check || !tag)
        return;
    const int id = tag->id().toInt();
    // At most one price tag at a time; custom tags combine freely.
    if (m_labels.value(id).type != 2)
        return;
    // With price tags 4 and 9 and custom tag 6, checking 9 unchecks 4 and leaves 6 as it is.
    for (auto it = m_tagButtons.cbegin(); it != m_tagButtons.cend(); ++it) {
        if (it.key() != id && m_labels.value(it.key()).type == 2)
            it.value()->setChecked(false);
    }
}

void CFriendGroupPage::on_pushButtonFriends_clicked()
{
    ui->memberTreeWidget->show();
    ui->stackedWidget->setCurrentIndex(0);
    ui->pushButtonFriends->setChecked(true);
    ui->groupAreaWidget->setInitParam(0, 0, 0);
    if (m_members.size() < kPageSize)
        m_pageWidget->hide();
    m_searched = false;
    // Before the read, which takes its filters from the widgets just cleared.
    resetFilters();
    getGroupMember(1);
}

void CFriendGroupPage::on_pushButtonOffline_clicked()
{
    ui->stackedWidget->setCurrentIndex(1);
    ui->tableWidget->horizontalHeader()->setVisible(true);
    ui->pushButtonOffline->setChecked(true);
    // Hidden at once, since it still shows the members' pages until the offline list is read.
    m_pageWidget->hide();
    ui->cimAreaWidget->setInitParam(0, 0, 0);
    m_searched = false;
    resetFilters();
    getCimOrgans(1);
}

void CFriendGroupPage::on_pushButtonSearch_clicked()
{
    // Marks the coming total as a search result, so it is not stored as the group's size. The
    // search starts at page 1 because the filtered list may not reach the page now shown.
    m_searched = true;
    if (ui->pushButtonFriends->isChecked())
        getGroupMember(1);
}

void CFriendGroupPage::on_pushButtonSearchOffline_clicked()
{
    m_searched = true;
    getCimOrgans(1);
}

void CFriendGroupPage::on_pushButtonResetSearch_clicked()
{
    resetFilters();
    if (ui->pushButtonFriends->isChecked())
        getGroupMember(1);
}

void CFriendGroupPage::on_pushButtonResetSearch_2_clicked()
{
    resetFilters();
    getCimOrgans(1);
}

void CFriendGroupPage::onUpdateMemberPage(int index)
{
    if (ui->pushButtonFriends->isChecked())
        getGroupMember(index);
    else if (ui->pushButtonOffline->isChecked())
        getCimOrgans(index);
}

// Clears the filters of both tabs and sends no request; a caller that wants a fresh list has to
// ask for it afterwards.
void CFriendGroupPage::resetFilters()
{
    for (TagButton *button : qAsConst(m_tagButtons))
        button->setChecked(false);
    ui->groupAreaWidget->setInitParam(0, 0, 0);
    ui->cimAreaWidget->setInitParam(0, 0, 0);
    ui->lineEdit->clear();
    ui->lineEdit_2->clear();
}

// Writes the counts on the tabs and reports the sum: 12 members and 5 offline customers give
// "(12)", "(5)" and a signal with 17. During the first reads it runs after each answer, so a
// partial sum may go out before the full one.
void CFriendGroupPage::onUpdateGroupCount()
{
    if (m_memberCount < 0 || m_offlineCount < 0)
        return;
    int count = m_memberCount;
    if (m_groupCode == kCustomers || m_groupCode == kSuppliers) {
        const QString tab = m_groupCode == kCustomers ? QStringLiteral("线下客户") : QStringLiteral("线下供应商");
        ui->pushButtonOffline->setText(m_offlineCount < 1 ? tab : counted(tab, m_offlineCount));
        count = m_memberCount + m_offlineCount;
    }
    const QString name = DataContext::getGroup(m_groupID).groupName;
    ui->pushButtonFriends->setText(m_memberCount > 0 ? counted(name, m_memberCount) : name);
    emit sgUpdateGroupCount(m_groupID, count);
}

void CFriendGroupPage::onMemberOperator(int type, QWidget *pItem)
{
    // Null for a null pointer or for a widget that is not a member row; both are ignored.
    auto *row = qobject_cast<CGroupMemberItemWidget *>(pItem);
    if (!row)
        return;
    const QString organId = row->organId();
    switch (type) {
    case 1:
        getChatUser(organId.toInt());
        break;
    case 2:
        IContactsWindows::current()->chooseStaff(this, organId);
        break;
    case 3:
        emit sgJumpToOrganPage(m_groupID, organId.toInt());
        break;
    default:
        break;
    }
}
