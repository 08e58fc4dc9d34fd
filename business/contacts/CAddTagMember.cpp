/*
 * Lets the user gather organisations from several groups and pages into one selection and accept
 * it. Reading the groups fills the left list and opens its first row; opening a group or turning a
 * page reads one page of members into m_page, from which showGroupMembers() builds the rows.
 * m_picked maps each chosen id to its chip and outlives the rows, so choices survive a change of
 * group, page or filter. Rows and chips are kept in step in both directions, and m_refilling marks
 * selection changes that come from a rebuild and not from the user.
 */
#include "business/contacts/CAddTagMember.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/OrganGroupsBody.h"
#include "business/api/records/OrganInfoExtBody.h"
#include "business/services/ReadAnswer.h"
#include "business/widgets/CPageWidget.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/editors/CLineEditSearch.h"
#include "business/widgets/FlowLayout.h"
#include "business/widgets/KXItemWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace CAddTagMemberLocal {

const QString kPageSizeKey = QStringLiteral("pageSize");
const QString kRequestKey = QStringLiteral("request");

// A hit in one of the four fields is enough. The comparison is case-sensitive, so "abc" does not
// find "ABC".
bool matches(const OrganInfo &organ, const QString &filter)
{
    return organ.organName.contains(filter) || organ.organAbbr.contains(filter) || organ.telephone.contains(filter)
           || organ.bossCellphone.contains(filter);
}

} // namespace CAddTagMemberLocal

// Starts reading the groups as its last step, once the signals are connected. The tag is not known
// yet: setTag() has to follow before the first member request is made, as that request takes
// m_labelId.
CAddTagMember::CAddTagMember(int labelType, QWidget *parent) : CTRVDialogTemplate(parent), m_labelType(labelType)
{
    setupForm(getParent());
    setTitle(QStringLiteral("添加成员"));
    setFixedSize(800, 620);

    m_pager = new CPageWidget(ui.memberFrame);
    m_pager->hide();
    connect(m_pager, &CPageWidget::sgJumpToPage, this, &CAddTagMember::onUpdateMemberPage);
    ui.memberFrame->layout()->addWidget(m_pager);
    m_chipLayout = new FlowLayout(ui.selectFrame, 0, 10, 5);

    connect(ui.menuListWidget, &QListWidget::itemClicked, this, &CAddTagMember::onItemClicked);
    connect(ui.memberTreeWidget, &QTreeWidget::itemSelectionChanged, this, &CAddTagMember::onMembersSelected);
    connect(ui.pushButtonAdd, &QPushButton::clicked, this, &CAddTagMember::on_pushButtonAdd_clicked);
    // Typing filters the page already held and sends no request.
    connect(ui.lineEditSearch, &QLineEdit::textChanged, this, &CAddTagMember::showGroupMembers);
    apiGetGroupList();
}

void CAddTagMember::setupForm(QWidget *content)
{
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *upper = new QHBoxLayout;
    upper->setSpacing(0);

    ui.menuFrame = new QFrame(content);
    ui.menuFrame->setObjectName(QStringLiteral("menuFrame"));
    ui.menuFrame->setFixedWidth(180);
    ui.menuFrame->setStyleSheet(QStringLiteral("#menuFrame{border:0px;border-right:1px solid #D3DCE6;}"));
    auto *menu = new QVBoxLayout(ui.menuFrame);
    menu->setContentsMargins(12, 12, 20, 12);
    menu->setSpacing(10);
    ui.lineEditSearch = new CLineEditSearch(ui.menuFrame);
    ui.lineEditSearch->setObjectName(QStringLiteral("lineEditSearch"));
    ui.menuListWidget = new QListWidget(ui.menuFrame);
    ui.menuListWidget->setObjectName(QStringLiteral("menuListWidget"));
    ui.menuListWidget->setFocusPolicy(Qt::NoFocus);
    ui.menuListWidget->setStyleSheet(QStringLiteral(
            "QListWidget{border:none;font:14px;color:#282828;}QListWidget::item{height:46px;}"
            "QListWidget::item:hover{background:#DFEBF5;}QListWidget::item:selected{background:#C7E3F8;}"));
    menu->addWidget(ui.lineEditSearch);
    menu->addWidget(ui.menuListWidget);
    upper->addWidget(ui.menuFrame);

    ui.memberFrame = new QFrame(content);
    ui.memberFrame->setObjectName(QStringLiteral("memberFrame"));
    auto *members = new QVBoxLayout(ui.memberFrame);
    members->setContentsMargins(0, 12, 0, 0);
    members->setSpacing(10);
    ui.memberTreeWidget = new QTreeWidget(ui.memberFrame);
    ui.memberTreeWidget->setObjectName(QStringLiteral("memberTreeWidget"));
    ui.memberTreeWidget->setColumnCount(1);
    ui.memberTreeWidget->setHeaderHidden(true);
    ui.memberTreeWidget->setIndentation(0);
    // A click toggles one row and leaves the others selected, so several members can be picked
    // without a modifier key.
    ui.memberTreeWidget->setSelectionMode(QAbstractItemView::MultiSelection);
    ui.memberTreeWidget->setStyleSheet(QStringLiteral(
            "QTreeWidget{background:transparent;border:none;}QTreeWidget::item:hover{background:#E1EDF7;}"
            "QTreeWidget::item:selected{background:#C8E3F8;}QScrollBar:vertical{width:7px;}"));
    // A list that could not be read says so above the members; its link reads again.
    m_readFailed = new CReadFailedLine(this);
    members->addWidget(m_readFailed);
    // One connection serves both reads: whichever failed last has put its own repeat into
    // m_readAgain.
    connect(m_readFailed, &CReadFailedLine::sgRetry, this, [this] {
        if (m_readAgain)
            m_readAgain();
    });
    members->addWidget(ui.memberTreeWidget);
    upper->addWidget(ui.memberFrame, 1);
    layout->addLayout(upper, 1);

    auto *addFrame = new QFrame(content);
    addFrame->setObjectName(QStringLiteral("addFrame"));
    addFrame->setStyleSheet(QStringLiteral("#addFrame{border:0px;border-top:1px solid #D3DCE6;}"));
    auto *bottom = new QHBoxLayout(addFrame);
    bottom->setContentsMargins(12, 5, 12, 12);
    bottom->setSpacing(5);
    ui.selectFrame = new QFrame(addFrame);
    ui.selectFrame->setObjectName(QStringLiteral("selectFrame"));
    ui.selectFrame->setStyleSheet(QStringLiteral("#selectFrame{border:0px;border-right:1px solid #D3DCE6;}"));
    ui.pushButtonAdd = new QPushButton(QStringLiteral("确定"), addFrame);
    ui.pushButtonAdd->setObjectName(QStringLiteral("pushButtonAdd"));
    ui.pushButtonAdd->setFixedSize(80, 30);
    ui.pushButtonAdd->setStyleSheet(QStringLiteral(
            "QPushButton{background:#29a1f7;color:#FFFFFF;font:14px;border:none;}"
            "QPushButton:hover{background:#4ab0fb;}QPushButton:pressed{background:#2087d3;}"));
    bottom->addWidget(ui.selectFrame, 1);
    bottom->addWidget(ui.pushButtonAdd);
    layout->addWidget(addFrame);
}

// Stores the values and refreshes nothing on view. The label id takes effect with the next member
// request, the excluded ids with the next rebuild of the rows.
void CAddTagMember::setTag(int labelId, const QList<int> &excludedIds)
{
    m_labelId = labelId;
    m_excludedIds = excludedIds;
}

// Appends to ids without clearing it first. Picks whose rows are not on view are included.
void CAddTagMember::getSelectedMembers(QList<int> &ids) const
{
    ids.append(m_picked.keys());
}

// The cast holds because addChip() is what puts widgets into m_picked, and it makes them as
// CTagMemberChip.
QList<CTagMemberChip *> CAddTagMember::chips() const
{
    QList<CTagMemberChip *> chips;
    for (QWidget *chip : m_picked)
        chips.append(static_cast<CTagMemberChip *>(chip));
    return chips;
}

// A count of 12 puts （12） behind the name; 0 or less gives the bare name.
QString CAddTagMember::groupRowText(const OrganGroups &group)
{
    if (group.memberCount >= 1)
        return QStringLiteral("%1（%2）").arg(group.groupName).arg(group.memberCount);
    return group.groupName;
}

// Also serves as the repeat action after a failure, so it hides the old failure line first. The
// fetch function captures nothing from the dialog.
void CAddTagMember::apiGetGroupList()
{
    m_readFailed->hide();
    ReadAnswer::inPlace(this,
                        [this](const WriteVerdict &verdict) {
                            m_readAgain = [this] { apiGetGroupList(); };
                            m_readFailed->showFailure(QStringLiteral("好友分组"), verdict);
                        })
            .fetchTo(
                    []() {
                        auto response = std::make_unique<ApiResponse<OrganGroupsBody>>();
                        ApiService::instance()->getDefaultOrganGroups(response.get());
                        return response;
                    },
                    &CAddTagMember::on_apiGetGroupList_finished);
}

void CAddTagMember::on_apiGetGroupList_finished(std::unique_ptr<ApiResponse<OrganGroupsBody>> response)
{
    m_groups = response->getBody().organGroups;
    showGroupList();
}

void CAddTagMember::showGroupList()
{
    ui.menuListWidget->clear();
    for (const OrganGroups &group : qAsConst(m_groups)) {
        // Label type 2 offers the groups with code KH and skips the rest; other types show the
        // whole list.
        if (m_labelType == 2 && group.groupCode != QLatin1String("KH"))
            continue;
        auto *item = new QListWidgetItem(groupRowText(group), ui.menuListWidget);
        item->setData(Qt::UserRole, group.id);
        item->setTextAlignment(Qt::AlignCenter);
    }
    if (ui.menuListWidget->count() > 0) {
        QListWidgetItem *first = ui.menuListWidget->item(0);
        ui.menuListWidget->setCurrentItem(first);
        // setCurrentItem() does not emit itemClicked, so the handler is called directly; without
        // that the member list would stay empty until a click.
        onItemClicked(first);
    }
}

// Opening a group starts at page 1, and m_pageTurn = false tells the answer to set up the pager
// anew.
void CAddTagMember::onItemClicked(QListWidgetItem *item)
{
    if (!item)
        return;
    m_pageTurn = false;
    // clear() drops the selection while the rows still exist; without the flag onMembersSelected()
    // would read that as the user unpicking them and remove their chips.
    m_refilling = true;
    ui.memberTreeWidget->clear();
    m_refilling = false;
    apiGetGroupMembers(item->data(Qt::UserRole).toInt(), 1);
}

// The group is the list's current row. Setting m_pageTurn leaves the pager alone when the answer
// comes, so it is not set back to page 1.
void CAddTagMember::onUpdateMemberPage(int pageIndex)
{
    QListWidgetItem *item = ui.menuListWidget->currentItem();
    if (!item)
        return;
    m_pageTurn = true;
    apiGetGroupMembers(item->data(Qt::UserRole).toInt(), pageIndex);
}

// Requests are numbered to tell late answers apart: if group A gets number 4 and the user then
// opens group B with number 5, A's answer finds 5 where it expects 4 and no longer applies.
void CAddTagMember::apiGetGroupMembers(int groupId, int page)
{
    using namespace CAddTagMemberLocal;
    auto *response = new ApiResponse<OrganInfoExtBody>;
    response->getUserMap().insert(kPageSizeKey, kPageSize);
    response->getUserMap().insert(kRequestKey, ++m_memberRequest);
    const int labelId = m_labelId;
    const int labelType = m_labelType;
    const int request = m_memberRequest;
    m_readFailed->hide();
    // A reply for a group or page the user has left would show the wrong list.
    ReadAnswer::inPlace(this,
                        [this, groupId, page](const WriteVerdict &verdict) {
                            // Emptied along with the rows; otherwise the next edit of the search
                            // text would bring the previous rows back.
                            m_page.clear();
                            m_refilling = true;
                            ui.memberTreeWidget->clear();
                            m_refilling = false;
                            m_readAgain = [this, groupId, page] { apiGetGroupMembers(groupId, page); };
                            m_readFailed->showFailure(QStringLiteral("分组成员"), verdict);
                        })
            .about([this, request] { return m_memberRequest == request; })
            .fetchTo(
                    [response, labelId, labelType, groupId, page]() {
                        // The unique_ptr takes ownership here, so this function may run just once
                        // per response; a second run would delete it twice.
                        std::unique_ptr<ApiResponse<OrganInfoExtBody>> owned(response);
                        ApiService::instance()->getLabelGroupMember(labelId, labelType, groupId, page, kPageSize,
                                                                    owned.get());
                        return owned;
                    },
                    &CAddTagMember::on_apiGetGroupMembers_finished);
}

void CAddTagMember::on_apiGetGroupMembers_finished(std::unique_ptr<ApiResponse<OrganInfoExtBody>> response)
{
    using namespace CAddTagMemberLocal;
    m_page = response->getBody().organs;
    const int total = response->getRecordsCount();
    const int pageSize = response->getUserMap().value(kPageSizeKey).toInt();
    if (!m_pageTurn) {
        // The pager is needed when one page does not hold everything: with a size of 20, 45
        // records show it and 20 hide it. A missing size reads as 0 and hides it too.
        if (pageSize >= 1 && pageSize < total) {
            m_pager->show();
            m_pager->setPageInfo(total, pageSize, 1);
        } else {
            m_pager->hide();
        }
    }
    showGroupMembers();
}

// Rebuilds the rows from m_page without the excluded ids and those that fail the filter. A picked
// organisation that is filtered out keeps its chip, because m_refilling stops the selection
// handler.
void CAddTagMember::showGroupMembers()
{
    using namespace CAddTagMemberLocal;
    const QString filter = ui.lineEditSearch->text().trimmed();
    m_refilling = true;
    ui.memberTreeWidget->clear();
    for (const OrganInfo &organ : qAsConst(m_page)) {
        if (m_excludedIds.contains(organ.id))
            continue;
        if (!filter.isEmpty() && !matches(organ, filter))
            continue;
        auto *item = new QTreeWidgetItem(ui.memberTreeWidget);
        KXItemWidgetParam param;
        param.kind = 2;
        param.id = QString::number(organ.id);
        param.name = organ.organName.isEmpty() ? organ.organAbbr : organ.organName;
        auto *row = new KXItemWidget(param);
        item->setSizeHint(0, QSize(0, 46));
        ui.memberTreeWidget->setItemWidget(item, 0, row);
        // A new row starts unselected, so earlier picks are marked again; otherwise the next click
        // on another row would remove their chips.
        if (m_picked.contains(organ.id))
            item->setSelected(true);
    }
    m_refilling = false;
}

// With 3 and 8 picked and a page showing 8 and 9, selecting 9 adds its chip and leaves 3
// untouched, since no row on view speaks for it.
void CAddTagMember::onMembersSelected()
{
    if (m_refilling)
        return;
    // Rows on view decide for themselves; picks made in other views stay.
    QTreeWidget *tree = ui.memberTreeWidget;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = tree->topLevelItem(i);
        auto *row = qobject_cast<KXItemWidget *>(tree->itemWidget(item, 0));
        if (!row)
            continue;
        const int id = row->getId().toInt();
        if (item->isSelected() && !m_picked.contains(id))
            addChip(id, row->getName());
        else if (!item->isSelected() && m_picked.contains(id))
            removeChip(id);
    }
}

// The caller has checked that id is not picked yet; inserting it again would leave the earlier
// chip on view with no entry to remove it by.
void CAddTagMember::addChip(int id, const QString &name)
{
    auto *chip = new CTagMemberChip(name, QString::number(id), ui.selectFrame);
    connect(chip->delButton(), &QPushButton::clicked, this, &CAddTagMember::onDelMember);
    m_chipLayout->addWidget(chip);
    chip->show();
    m_picked.insert(id, chip);
}

void CAddTagMember::removeChip(int id)
{
    // take() gives null for an id that is not picked, so a repeated removal does nothing.
    QWidget *chip = m_picked.take(id);
    if (!chip)
        return;
    m_chipLayout->removeWidget(chip);
    chip->hide();
    chip->deleteLater(); // the click that asked for it may still be on its button
}

// Finds the chip from the clicked button, so the button has to be the chip's direct child.
void CAddTagMember::onDelMember()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    auto *chip = dynamic_cast<CTagMemberChip *>(button->parentWidget());
    if (!chip)
        return;
    const int id = chip->id().toInt();
    removeChip(id);
    QTreeWidget *tree = ui.memberTreeWidget;
    for (QTreeWidgetItem *item : tree->selectedItems()) {
        auto *row = qobject_cast<KXItemWidget *>(tree->itemWidget(item, 0));
        // The row must be unselected too: left selected, it would count as a new pick at the next
        // selection change and the chip would return. The signal sent by this finds the id already
        // gone from m_picked. When the organisation is not on view, no row matches and just the
        // chip goes.
        if (row && row->getId().toInt() == id) {
            item->setSelected(false);
            break;
        }
    }
}

void CAddTagMember::on_pushButtonAdd_clicked()
{
    // Accepts with an empty selection as well; the picks can still be read through
    // getSelectedMembers() afterwards.
    accept();
}
