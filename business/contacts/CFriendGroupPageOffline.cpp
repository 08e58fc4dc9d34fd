// The offline organisations of a contact group, the lists' failed reads and
// the chat with a member organisation: the second half of CFriendGroupPage.

#include "business/contacts/CFriendGroupPage.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/CimOrganBody.h"
#include "business/contacts/COfflineButtonWidget.h"
#include "business/contacts/IContactsWindows.h"
#include "business/contacts/KXOrganChat.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteAnswer.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/CPageWidget.h"
#include "business/widgets/editors/CAreaWidget.h"
#include "ui/CKXMessageBox.h"
#include "ui/KXUiUtils.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

namespace {

// This is both the page size asked of the service and the cap on table rows, so one number decides
// how much of an answered page can be seen.
constexpr int kFriendGroupPageOfflinePageSize = 10;
// The page index travels under this key in the response's user map, from getCimOrgans to
// onGetCimOrganListFinished, which gives it to the pager.
const QString kFriendGroupPageOfflinePageIndexKey = QStringLiteral("pageIndex");
const QString kFriendGroupPageOfflineCustomers = QStringLiteral("KH");

// The item has no owner until setItem hands it to a table. The tool tip carries the cell's text
// too, for columns too narrow to show it.
QTableWidgetItem *centredItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setToolTip(PlainToolTip(text));
    return item;
}

} // namespace

// Reads one page of the offline organisations. Keyword, area and group are copied out of the page
// before the fetch starts, so the fetch works on its own copies and touches no widget. Pages count
// from 1.
void CFriendGroupPage::getCimOrgans(int pageIndex)
{
    const QString keyword = ui->lineEdit_2->text().trimmed();
    int province = 0;
    int city = 0;
    int district = 0;
    ui->cimAreaWidget->getCurrentArea(province, city, district);
    showLoadingPage(true);
    // The same stamped map goes to the currency check and into the response, so the finishing
    // method gets the page index that belongs to this very read, not that of a later one.
    QVariantMap stamped = stamp(m_offlineSequence);
    stamped.insert(kFriendGroupPageOfflinePageIndexKey, pageIndex);
    const int groupID = m_groupID;
    ReadAnswer::inPlace(this,
                        [this, pageIndex](const WriteVerdict &verdict) {
                            showOfflineFailed(verdict, pageIndex);
                            showLoadingPage(false);
                        })
            .about([this, stamped] { return current(stamped, m_offlineSequence); })
            .fetchTo(
                    [=]() {
                        auto response = std::make_unique<ApiResponse<CimOrganBody>>();
                        response->getUserMap() = stamped;
                        ApiService::instance()->getCimOrganList(pageIndex, kFriendGroupPageOfflinePageSize, keyword, 0,
                                                                groupID, province, city, district, response.get());
                        return response;
                    },
                    &CFriendGroupPage::onGetCimOrganListFinished);
}

void CFriendGroupPage::onGetCimOrganListFinished(std::unique_ptr<ApiResponse<CimOrganBody>> response)
{
    takeOfflineOrgans(response->getBody().cims);
    // A negative count is treated as no records, so neither the group count nor the pager gets a
    // value below zero.
    const int total = qMax(0, response->getRecordsCount());
    // The total of a search covers only the matches, so it must not replace the group's own
    // offline count.
    if (!m_searched) {
        m_offlineCount = total;
        onUpdateGroupCount();
    }
    // showOfflineOrgans stops at the row count and never changes it, so this has to come first. 7
    // records give 7 rows, and 12 would give 10.
    ui->tableWidget->setRowCount(qMin(m_offlineOrgans.size(), kFriendGroupPageOfflinePageSize));
    // Both tabs use one pager. While the friends tab is in front, only the records and the row
    // count are taken over, and its pager is left alone.
    if (ui->pushButtonOffline->isChecked()) {
        setPager(total, response->getUserMap().value(kFriendGroupPageOfflinePageIndexKey).toInt());
        showOfflineOrgans();
    }
    showLoadingPage(false);
}

// Drops the members listed before, so that the failure line doesn't stand beside old data. The
// shared pager is hidden only if the friends tab is in front, as it otherwise belongs to the
// offline tab.
void CFriendGroupPage::showMembersFailed(const WriteVerdict &verdict, int pageIndex)
{
    m_membersFailedPage = pageIndex;
    m_members.clear();
    ui->memberTreeWidget->clear();
    ui->memberTreeWidget->hide();
    ui->frameNoData->hide();
    if (ui->pushButtonFriends->isChecked())
        m_pageWidget->hide();
    m_membersFailed->showFailure(QStringLiteral("好友"), verdict);
}

// Does for the offline tab what showMembersFailed does for the friends tab, and keeps the failed
// page index in its own field, so the two failures don't overwrite each other.
void CFriendGroupPage::showOfflineFailed(const WriteVerdict &verdict, int pageIndex)
{
    m_offlineFailedPage = pageIndex;
    m_offlineOrgans.clear();
    ui->tableWidget->clearContents();
    ui->tableWidget->hide();
    ui->offlineNoData->hide();
    if (ui->pushButtonOffline->isChecked())
        m_pageWidget->hide();
    m_offlineFailed->showFailure(m_groupCode == kFriendGroupPageOfflineCustomers ? QStringLiteral("线下客户")
                                                                                : QStringLiteral("线下供应商"),
                                 verdict);
}

// Keyed by id, so a repeated id keeps only its last record: 10 records with one id twice leave 9
// rows. The rows follow the container's order, not the order of the answer.
void CFriendGroupPage::takeOfflineOrgans(const QList<CimOrganInfo> &organs)
{
    m_offlineOrgans.clear();
    for (const CimOrganInfo &organ : organs)
        m_offlineOrgans.insert(organ.id, organ);
}

void CFriendGroupPage::showOfflineOrgans()
{
    m_offlineFailed->hide();
    QTableWidget *table = ui->tableWidget;
    table->setVisible(!m_offlineOrgans.isEmpty());
    ui->offlineNoData->setVisible(m_offlineOrgans.isEmpty());
    // clearContents empties the cells but keeps the row count that onGetCimOrganListFinished has
    // set.
    table->clearContents();
    int row = 0;
    for (const CimOrganInfo &organ : qAsConst(m_offlineOrgans)) {
        if (row >= table->rowCount())
            break;
        // These six texts fill columns 0 to 5 and the buttons go into column 6. Another text here
        // means moving the buttons as well.
        const QStringList texts{organ.organName, organ.linkMan, organ.phone, organ.pcd, organ.address, organ.describe};
        for (int column = 0; column < texts.size(); ++column)
            table->setItem(row, column, centredItem(texts.at(column)));
        auto *buttons = new COfflineButtonWidget(m_groupCode, QString::number(organ.id), table);
        connect(buttons, &COfflineButtonWidget::sgItemButtonClick, this, &CFriendGroupPage::onOfflineItemClick);
        table->setCellWidget(row, 6, buttons);
        ++row;
    }
    table->resizeRowsToContents();
}

// Type 1 edits, 2 deletes after a question and 3 opens the pay accounts; other types do nothing.
// The organisation is found by the id its button widget carries as text.
void CFriendGroupPage::onOfflineItemClick(int type, QWidget *item)
{
    auto *buttons = qobject_cast<COfflineButtonWidget *>(item);
    if (!buttons)
        return;
    const int organId = buttons->organId().toInt();
    switch (type) {
    case 1: {
        const QString title = m_groupCode == kFriendGroupPageOfflineCustomers ? QStringLiteral("编辑线下客户") : QStringLiteral("编辑线下供应商");
        // After an edit the page now on view is read again, so the user stays where the record
        // was. value() gives a default record if the id is no longer in the container.
        editOfflineOrgan(title, m_offlineOrgans.value(organId), m_pageWidget->currentPage(), buttons);
        break;
    }
    case 2: {
        // Events still run while the question is open, and a finished read can then rebuild the
        // table. The QPointer becomes null when that deletes the row's buttons, where a plain
        // pointer would dangle.
        QPointer<COfflineButtonWidget> row(buttons);
        const int answer = CKXMessageBox::question(this, QStringLiteral("提示"), QStringLiteral("确定删除当前线下机构？"),
                                                   CKXMessageBox::Yes | CKXMessageBox::Cancel,
                                                   CKXMessageBox::NoButton, true, false, nullptr);
        if (answer != CKXMessageBox::Yes)
            return;
        // The row's buttons wait for the answer, so a second click sends
        // nothing; a reload while the question was open may have taken them.
        // The page may show another group by then.
        const int groupId = m_groupID;
        WriteAnswer(this)
                .about([this, groupId] { return m_groupID == groupId; })
                .named(QStringLiteral("线下机构“%1”").arg(m_offlineOrgans.value(organId).organName))
                .holding(row.data())
                .send(
                        [organId] {
                            ApiResponse<void *> response;
                            ApiService::instance()->delCimOrgan(organId, &response);
                            return WriteVerdict::of(response);
                        },
                        [this] { getCimOrgans(1); });
        break;
    }
    case 3:
        IContactsWindows::current()->showPayAccounts(this, organId);
        break;
    default:
        break;
    }
}

// The editing window gets a callback that may run after this page is gone, so it holds a QPointer
// and reloads only while the page exists.
void CFriendGroupPage::editOfflineOrgan(const QString &title, const CimOrganInfo &organ, int reloadPage,
                                        QWidget *opener)
{
    IContactsWindows::current()->editOfflineOrgan(
            this, title, m_groupID, organ,
            [page = QPointer<CFriendGroupPage>(this), reloadPage] {
                if (page)
                    page->getCimOrgans(reloadPage);
            },
            opener);
}

void CFriendGroupPage::on_pushButtonModifyOffline_clicked()
{
    const QString title = m_groupCode == kFriendGroupPageOfflineCustomers ? QStringLiteral("新增线下客户") : QStringLiteral("新增线下供应商");
    // A default record makes this a new organisation rather than an edit, and the reload goes to
    // page 1.
    editOfflineOrgan(title, CimOrganInfo(), 1, ui->pushButtonModifyOffline);
}

void CFriendGroupPage::on_pushButtonImportOffline_clicked()
{
    IContactsWindows::current()->importOfflineOrgans(this);
}

// Works in two steps: the lookup delivers its answer to onGetMemberChatUserFinished, which passes
// the response on, ownership included, to open the chat.
void CFriendGroupPage::getChatUser(int friendOrganID)
{
    KXOrganChat::lookUp(friendOrganID, this, &CFriendGroupPage::onGetMemberChatUserFinished);
}

void CFriendGroupPage::onGetMemberChatUserFinished(std::unique_ptr<ApiResponse<OrganMemberBody>> response)
{
    KXOrganChat::openWithFirstMember(std::move(response), this);
}
