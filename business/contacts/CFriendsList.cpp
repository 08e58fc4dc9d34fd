/*
 * Shows two views under one search box: the entries, and the organisations found by a search. Both
 * report a choice through sgItemSelect, with an entry id from the first and an organisation id
 * from the second, so the receiver has to ask isSearching() which it got. Each change of the text
 * starts a read guarded by m_searchSequence, and its answer fills the tree with light items that
 * get their row widgets as they come into view. The contact groups arrive separately through
 * initGroupItems, which puts them between the fixed entries above and the business-group entries
 * below.
 */
#include "business/contacts/CFriendsList.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/OrganGroups.h"
#include "business/api/records/SimpleOrganBody.h"
#include "business/contacts/CFriendGroupItem.h"
#include "business/context/DataContext.h"
#include "business/people/CFriendsImpl.h"
#include "business/services/ReadAnswer.h"
#include "business/widgets/CListItemWidget.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/CStyleSheetStackedWidget.h"
#include "business/widgets/editors/CLineEditSearch.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <climits>
#include <memory>

namespace {

// Result rows that get their row widget at once, whether the list is shown
// or not: more than a screen holds. Rows further down get theirs when they
// are scrolled into view.
constexpr int kFriendsListFirstRows = 24;
// The item data under this role is the organisation's id, which OnItemClicked sends out.
constexpr int kFriendsListIdRole = Qt::UserRole + 1;

// A count below 1 leaves the name bare: "A" with 3 gives "A (3)", and with 0 just "A".
QString titled(const QString &name, int count)
{
    return count >= 1 ? QStringLiteral("%1 (%2)").arg(name).arg(count) : name;
}

} // namespace

CFriendsList::CFriendsList(QWidget *parent) : QFrame(parent)
{
    buildForm();
    m_searchBox->setPlaceholderText(QStringLiteral("搜索企业名称/简称"));
    m_stack->setCurrentIndex(0);
    connect(m_searchBox, &QLineEdit::textChanged, this, &CFriendsList::OnSearchItem);
    connect(m_searchTree, &QTreeWidget::itemClicked, this, &CFriendsList::OnItemClicked);
    // A row widget costs a millisecond or more (its style sheets are parsed
    // per widget): made for each row of a long reply it froze the window for
    // many seconds, so rows get theirs when they come into view.
    QScrollBar *scroll = m_searchTree->verticalScrollBar();
    connect(scroll, &QScrollBar::valueChanged, this, &CFriendsList::fillShownRows);
    connect(scroll, &QScrollBar::rangeChanged, this, &CFriendsList::fillShownRows);

    m_buttonGroup = new QButtonGroup(this);
    // At most one entry is checked at a time, and checkedItem() reports that one.
    m_buttonGroup->setExclusive(true);
    // idClicked comes from a user's click and not from setChecked, so checking an entry in code
    // selects nothing by itself.
    connect(m_buttonGroup, &QButtonGroup::idClicked, this, &CFriendsList::OnGroupItemClicked);

    CFriendGroupItem *addFriend = addEntry(1, QStringLiteral("添加好友"));
    CFriendGroupItem *tags = addEntry(2, QStringLiteral("标签管理"));
    CFriendGroupItem *collected = addEntry(5, QStringLiteral("收藏的商家"));
    for (CFriendGroupItem *item : {addFriend, tags, collected})
        m_entryLayout->insertWidget(m_topItemCount++, item);
    collected->hide();
    m_joinedGroupsItem = addEntry(4, QStringLiteral("我加入的群"));
    m_managedGroupsItem = addEntry(3, QStringLiteral("我管理的群"));
    // Where the contact groups are listed, below the entries above them.
    m_groupsFailed = new CReadFailedLine;
    m_entryLayout->addWidget(m_groupsFailed);
    m_entryLayout->addWidget(m_joinedGroupsItem);
    m_entryLayout->addWidget(m_managedGroupsItem);

    const LoginRespBody login = DataContext::getLoginResp();
    // The same right as in CFriendsInfoPage::mayHandleFriendRequests. An entry shown here without
    // that right would open no page there.
    const bool manages = DataContext::getMyself().isMain != 0 || login.organEmployee.position.toInt() == 1;
    const bool shown = login.moduleVisible.contains(QLatin1Char('4')) && manages;
    addFriend->setVisible(shown);
    tags->setVisible(shown);
    // Without the right no entry starts out checked, so checkedItem() gives -1 and the owning page
    // has to choose one itself.
    if (shown)
        addFriend->setChecked(true);

    // Takes up the free height below the entries. It has to stay behind them, which is why
    // initGroupItems inserts by position instead of appending.
    m_entryLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void CFriendsList::buildForm()
{
    setObjectName(QStringLiteral("friendslist"));
    resize(243, 550);
    setStyleSheet(QStringLiteral("QFrame#friendslist{background:white;border:none;}"));
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setStyleSheet(QStringLiteral("QFrame#frame{background:#f7f7f7;border:none;border-right:1px solid #d3dce6;}"));
    outer->addWidget(frame);
    auto *grid = new QGridLayout(frame);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 10, 0, 0);

    auto *searchGroup = new QGroupBox(frame);
    searchGroup->setObjectName(QStringLiteral("groupBoxFriendsSearch"));
    searchGroup->setFixedHeight(40);
    searchGroup->setStyleSheet(QStringLiteral("QGroupBox{background:transparent;border:none;}"));
    auto *searchRow = new QHBoxLayout(searchGroup);
    searchRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    searchRow->setSpacing(9);
    // At 10 pixels a side the text area beside the search mark was narrower
    // than the hint, whose last character was cut.
    searchRow->setContentsMargins(6, 0, 6, 10);
    m_searchBox = new CLineEditSearch(searchGroup);
    m_searchBox->setObjectName(QStringLiteral("lineEditFriendsSearchKey"));
    m_searchBox->setFixedHeight(30);
    m_searchBox->setStyleSheet(QStringLiteral(
            "QLineEdit{background:white;border:1px solid #d3dce6;padding:0 20 0 4;color:#222222;font-size:14px;}"
            "QLineEdit:focus{border:1px solid #20a0ff;}"
            "QLineEdit:disabled{background:#e3e5e7;padding:0 4 0 4;}"));
    m_searchBox->setPlaceholderText(QStringLiteral("搜索"));
    searchRow->addWidget(m_searchBox);
    grid->addWidget(searchGroup, 0, 0);

    // The order of the two pages counts: the entries are added first and get index 0, the results
    // index 1, and the other methods switch between them by these numbers.
    m_stack = new CStyleSheetStackedWidget(frame);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    auto *entryPage = new QWidget;
    entryPage->setObjectName(QStringLiteral("page"));
    m_entryLayout = new QVBoxLayout(entryPage);
    m_entryLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_entryLayout->setSpacing(0);
    m_entryLayout->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(entryPage);

    auto *resultPage = new QWidget;
    resultPage->setObjectName(QStringLiteral("page_2"));
    auto *resultLayout = new QVBoxLayout(resultPage);
    resultLayout->setObjectName(QStringLiteral("search_verticalLayout"));
    resultLayout->setSpacing(0);
    resultLayout->setContentsMargins(0, 10, 0, 10);
    m_searchTree = new QTreeWidget(resultPage);
    m_searchTree->setObjectName(QStringLiteral("searchTreeWidget"));
    m_searchTree->setColumnCount(1);
    m_searchTree->headerItem()->setText(0, QStringLiteral("1"));
    m_searchTree->setHeaderHidden(true);
    // No indentation, no root decoration and no expanding: the tree serves as a flat list, so a
    // top-level index is also the row number.
    m_searchTree->setIndentation(0);
    m_searchTree->setRootIsDecorated(false);
    m_searchTree->setItemsExpandable(false);
    // Every result row is a row widget of one fixed height.
    m_searchTree->setUniformRowHeights(true);
    m_searchTree->setStyleSheet(QStringLiteral(
            "QTreeWidget{outline:none;background:transparent;border:none;}"
            "QTreeWidget::item:hover{background:#E1EDF7;}"
            "QTreeWidget::item:selected,QTreeWidget::item:selected:!active{background:#C6E3F8;}"
            "QScrollBar:vertical{width:7px;background:#F6F7F9;}"
            "QScrollBar::handle:vertical{background:rgba(0,0,0,20%);border-radius:3px;}"
            "QScrollBar::handle:vertical:hover{background:rgba(0,0,0,40%);}"));
    // A search that could not be read says so where its results would be.
    m_searchFailed = new CReadFailedLine(resultPage);
    resultLayout->addWidget(m_searchFailed);
    // A retry searches for the text now in the box and takes a new sequence number, like any
    // change of the text.
    connect(m_searchFailed, &CReadFailedLine::sgRetry, this, [this] { OnSearchItem(m_searchBox->text()); });
    resultLayout->addWidget(m_searchTree);
    m_stack->addWidget(resultPage);
    grid->addWidget(m_stack, 1, 0);
}

// Registers the entry under its id, by which clicks and lookups find it. It has no parent until
// the caller puts it into the entry layout.
CFriendGroupItem *CFriendsList::addEntry(int id, const QString &name)
{
    auto *item = new CFriendGroupItem(id, name, 0, nullptr);
    m_buttonGroup->addButton(item, id);
    return item;
}

// Gives null for an id without an entry, which lets setItemDataCount ignore counts for such an id.
CFriendGroupItem *CFriendsList::entry(int id) const
{
    if (id == 3)
        return m_managedGroupsItem;
    if (id == 4)
        return m_joinedGroupsItem;
    return qobject_cast<CFriendGroupItem *>(m_buttonGroup->button(id));
}

bool CFriendsList::organIsCompany()
{
    return DataContext::getLoginResp().organ.mode == 0;
}

// Takes the failure line and the two business-group entries out of the layout and puts them back
// behind the last group. Groups already listed keep their widget, and with it their checked state,
// and only get a new name.
void CFriendsList::initGroupItems(QList<OrganGroups> groups)
{
    m_groupsFailed->hide();
    m_entryLayout->removeWidget(m_groupsFailed);
    m_entryLayout->removeWidget(m_joinedGroupsItem);
    m_entryLayout->removeWidget(m_managedGroupsItem);
    int position = m_topItemCount;
    int collectCount = 0;
    for (const OrganGroups &group : qAsConst(groups)) {
        const QString title = titled(group.groupName, group.memberCount >= 1 ? group.memberCount + group.offlineCount : 0);
        if (CFriendGroupItem *known = qobject_cast<CFriendGroupItem *>(m_buttonGroup->button(group.id))) {
            known->setName(title);
        } else {
            m_entryLayout->insertWidget(position, addEntry(group.id, title));
        }
        ++position;
        // Writes the title once more, from the group name held in DataContext and the sum of both
        // counts, so the groups must have been stored there before this method runs.
        setItemDataCount(group.id, group.memberCount + group.offlineCount);
        // The count for entry 5 comes from the GYS group's record; without such a group it stays
        // 0.
        if (group.groupCode == QLatin1String("GYS"))
            collectCount = group.collectCount;
    }
    setItemDataCount(5, collectCount);
    m_entryLayout->insertWidget(position, m_groupsFailed);
    m_entryLayout->insertWidget(position + 1, m_joinedGroupsItem);
    m_entryLayout->insertWidget(position + 2, m_managedGroupsItem);
    if (organIsCompany()) {
        m_joinedGroupsItem->show();
        // The managed groups' count may have arrived before the contact groups, so visibility is
        // decided from the count that setItemDataCount remembered.
        m_managedGroupsItem->setVisible(m_managedGroupsCount >= 1);
    } else {
        m_joinedGroupsItem->hide();
        m_managedGroupsItem->hide();
    }
    // Added on the first call only. Later calls insert in front of it, so a reload doesn't pile up
    // spacers.
    if (!m_bottomSpacer) {
        m_bottomSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        m_entryLayout->addItem(m_bottomSpacer);
    }
}

void CFriendsList::showGroupsFailed(const WriteVerdict &verdict)
{
    m_groupsFailed->showFailure(QStringLiteral("好友分组"), verdict);
}

// Entry 1 shows its number through setCount, while the others carry it in their title. Ids without
// an entry are ignored.
void CFriendsList::setItemDataCount(int index, int nCount)
{
    CFriendGroupItem *item = entry(index);
    if (!item)
        return;
    switch (index) {
    case 1:
        item->setCount(nCount);
        break;
    case 3:
    case 4:
        // The business-group entries belong to companies only. For others initGroupItems hides
        // them, and a late count must not bring them back.
        if (!organIsCompany())
            break;
        item->setName(titled(item->name(), nCount));
        if (index == 3) {
            // Kept for initGroupItems, which decides this entry's visibility again at each reload.
            // At 0 the entry disappears, while the joined groups' entry stays.
            m_managedGroupsCount = nCount;
            item->setVisible(nCount >= 1);
        } else {
            item->show();
        }
        break;
    case 5:
        item->setName(titled(QStringLiteral("收藏的商家"), nCount));
        break;
    default:
        item->setName(titled(DataContext::getGroup(index).groupName, nCount));
        break;
    }
}

// An unknown id changes nothing, so the entry checked before stays checked. No sgItemSelect
// follows from this call.
void CFriendsList::setCheckedItem(int id)
{
    if (QAbstractButton *button = m_buttonGroup->button(id))
        button->setChecked(true);
}

int CFriendsList::checkedItem() const
{
    return m_buttonGroup->checkedId();
}

void CFriendsList::setSearching(bool searching)
{
    m_searching = searching;
    if (searching) {
        m_stack->setCurrentIndex(1);
        return;
    }
    m_stack->setCurrentIndex(0);
    // Clearing a text that isn't empty runs OnSearchItem, which sends sgItemSelect for the checked
    // entry and so brings its page back. With an empty box nothing is sent, and a caller that
    // needs a page has to open it.
    m_searchBox->setText(QString());
}

void CFriendsList::OnGroupItemClicked(int type)
{
    emit sgItemSelect(type);
}

void CFriendsList::OnSearchItem(QString text)
{
    const QString key = text.trimmed();
    // Raised before the test for an empty key, so clearing the box also outdates a read still
    // under way.
    ++m_searchSequence;
    if (key.isEmpty()) {
        // Must be false before the signal goes out, or the receiver would take the entry id for an
        // organisation's.
        m_searching = false;
        m_stack->setCurrentIndex(0);
        emit sgItemSelect(checkedItem());
        return;
    }
    m_searching = true;
    // Each read keeps the number it started with: typing "ab" letter by letter gives 1 and 2, and
    // when the reply for "a" arrives, 1 no longer equals 2.
    const quint64 sequence = m_searchSequence;
    // A reply to an earlier text, or one that comes after the search was
    // left, is dropped.
    ReadAnswer::inPlace(this,
                        [this](const WriteVerdict &verdict) {
                            // The results on view stay; the line says they are not this text's.
                            m_searchFailed->showFailure(QStringLiteral("搜索结果"), verdict);
                            m_stack->setCurrentIndex(1);
                        })
            .about([this, sequence] { return m_searching && m_searchSequence == sequence; })
            .fetchTo(
                    [key]() {
                        auto response = std::make_unique<ApiResponse<SimpleOrganBody>>();
                        // The first page with INT_MAX as its size asks for all matches in one
                        // reply, which is why the rows are filled in step by step below.
                        ApiService::instance()->getFriendOrgan(0, key, 1, INT_MAX, response.get());
                        return response;
                    },
                    &CFriendsList::OnSearchMyFriends);
}

void CFriendsList::OnSearchMyFriends(std::unique_ptr<ApiResponse<SimpleOrganBody>> reply)
{
    m_searchFailed->hide();
    // Item i of the tree always belongs to entry i of this list. newRow and placeRow rely on it,
    // so the two must be replaced together and never sorted apart.
    m_searchResult = reply->getBody().organs;
    CFriendsImpl::instance()->OnSaveFriends(m_searchResult);
    m_searchTree->clear();
    // Added in one step: one insertion at a time lays the whole tree out again
    // for every row. A row without its widget yet keeps the widget's height,
    // so the scroll range is right from the start.
    QList<QTreeWidgetItem *> items;
    items.reserve(m_searchResult.size());
    for (const SimpleOrgan &organ : qAsConst(m_searchResult)) {
        auto *item = new QTreeWidgetItem;
        item->setData(0, kFriendsListIdRole, organ.id);
        items.append(item);
    }
    // One row is made before the insertion to measure the height all items get, and is then used
    // as the widget of row 0. An empty reply makes none, and both uses are skipped.
    CListItemWidget *first = items.isEmpty() ? nullptr : newRow(0);
    if (first) {
        const QSize size(0, first->sizeHint().height());
        for (QTreeWidgetItem *item : qAsConst(items))
            item->setSizeHint(0, size);
    }
    m_searchTree->addTopLevelItems(items);
    if (first)
        m_searchTree->setItemWidget(items.first(), 0, first);
    // Starts at 1 because row 0 has its widget already. 3 results fill rows 1 and 2 here, and 100
    // results fill rows 1 to 23.
    for (int i = 1; i < qMin(kFriendsListFirstRows, items.size()); ++i)
        placeRow(i);
    // Called directly because the scroll bar may send no signal, for instance when the new results
    // leave its range and position as they were.
    fillShownRows();
    m_stack->setCurrentIndex(1);
}

// The index must lie within m_searchResult. The new widget has no parent until setItemWidget hands
// it to the tree.
CListItemWidget *CFriendsList::newRow(int index) const
{
    const SimpleOrgan &organ = m_searchResult.at(index);
    return new CListItemWidget(0, QString::number(organ.id), organ.organName, false);
}

// Can be called repeatedly for the same row: a row that has its widget keeps it, and an index
// outside the tree or the results does nothing.
void CFriendsList::placeRow(int index)
{
    QTreeWidgetItem *item = m_searchTree->topLevelItem(index);
    if (item && index < m_searchResult.size() && !m_searchTree->itemWidget(item, 0))
        m_searchTree->setItemWidget(item, 0, newRow(index));
}

// Finds the rows at the top and bottom edge of the viewport and fills all between them: with row
// 10 at the top and row 25 at the bottom, rows 10 to 25.
void CFriendsList::fillShownRows()
{
    const int count = m_searchTree->topLevelItemCount();
    if (count == 0)
        return;
    const QModelIndex top = m_searchTree->indexAt(QPoint(0, 0));
    const QModelIndex bottom = m_searchTree->indexAt(QPoint(0, m_searchTree->viewport()->height() - 1));
    const int from = top.isValid() ? top.row() : 0;
    // When the list is shorter than the viewport, no row lies at the bottom edge and the index is
    // invalid; 5 rows then give 4, the last one.
    const int to = bottom.isValid() ? bottom.row() : count - 1;
    for (int i = from; i <= to && i < count; ++i)
        placeRow(i);
}

void CFriendsList::OnItemClicked(QTreeWidgetItem *item, int)
{
    // A click outside a search is ignored, since the receiver would then read the organisation's
    // id as an entry id.
    if (!item || !m_searching)
        return;
    const QVariant id = item->data(0, kFriendsListIdRole);
    if (id.isValid())
        emit sgItemSelect(id.toInt());
}
