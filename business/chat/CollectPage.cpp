/*
 * Shows the collected merchants as a paged list that can be searched by text and area. Each read
 * of the list goes through requestPage, which remembers kind and page for the retry link; showPage
 * takes the reply and fillCollectTree turns it into row widgets. Clicks on a row come back through
 * onMemberOperator, which opens details, starts a chat, cancels the collection or asks for a jump
 * to the merchant's page. Once a cancellation is answered, the list is read again from page 1. The
 * constructor sends no request, so loadData must be called for the first page.
 */
#include "business/chat/CollectPage.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/CollectOrganBody.h"
#include "business/contacts/CGroupMemberItemWidget.h"
#include "business/contacts/KXOrganChat.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteAnswer.h"
#include "business/widgets/CPageWidget.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/editors/CAreaWidget.h"
#include "ui/CKXMessageBox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

Q_LOGGING_CATEGORY(lcCollectPage, "kx.business.chat")

CollectPage::CollectPage(QWidget *parent) : QWidget(parent)
{
    buildForm();
    connect(m_search, &QPushButton::clicked, this, &CollectPage::on_pushButtonSearch_clicked);
    initWindow();
}

CollectPage::~CollectPage() = default;

void CollectPage::buildForm()
{
    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    auto *band = new QWidget(this);
    band->setObjectName(QStringLiteral("widget"));
    band->setMinimumHeight(36);
    band->setStyleSheet(QStringLiteral("#widget{border-bottom:1px solid #D4DCE6;}"));
    auto *bandRow = new QHBoxLayout(band);
    m_title = new QLabel(QStringLiteral("收藏的商家"), band);
    m_title->setObjectName(QStringLiteral("label_3"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(QStringLiteral("font:bold 14px;color:#282828;margin-left:10px;"));
    bandRow->addWidget(m_title);
    bandRow->addStretch();
    column->addWidget(band);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("collectFrame"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto *frameColumn = new QVBoxLayout(frame);
    frameColumn->setSpacing(5);
    frameColumn->setContentsMargins(10, 0, 10, 10);
    column->addWidget(frame);

    auto *areaRow = new QWidget(frame);
    areaRow->setObjectName(QStringLiteral("widgetArea"));
    areaRow->setFixedHeight(40);
    auto *areaLayout = new QHBoxLayout(areaRow);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    auto *areaTag = new QLabel(QStringLiteral("地          域："), areaRow);
    areaTag->setObjectName(QStringLiteral("labelTag_3"));
    areaTag->setFixedWidth(85);
    areaTag->setStyleSheet(QStringLiteral("font:14px;"));
    auto *searchFrame = new QFrame(areaRow);
    searchFrame->setObjectName(QStringLiteral("SearchFrame"));
    auto *searchRow = new QHBoxLayout(searchFrame);
    searchRow->setSpacing(5);
    searchRow->setContentsMargins(4, 0, 0, 0);
    m_area = new CAreaWidget(searchFrame);
    m_area->setObjectName(QStringLiteral("groupAreaWidget"));
    m_lineEdit = new QLineEdit(searchFrame);
    m_lineEdit->setObjectName(QStringLiteral("lineEdit"));
    m_lineEdit->setFixedSize(120, 30);
    m_search = new QPushButton(QStringLiteral("查询"), searchFrame);
    m_search->setObjectName(QStringLiteral("pushButtonSearch"));
    m_search->setFixedSize(50, 30);
    searchRow->addWidget(m_area);
    searchRow->addWidget(m_lineEdit);
    searchRow->addWidget(m_search);
    searchRow->addStretch();
    areaLayout->addWidget(areaTag);
    areaLayout->addWidget(searchFrame);
    frameColumn->addWidget(areaRow);

    m_tree = new QTreeWidget(frame);
    m_tree->setObjectName(QStringLiteral("collectTreeWidget"));
    m_tree->setColumnCount(1);
    m_tree->setHeaderHidden(true);
    // Without indentation and expanding, the tree serves as a flat list of row widgets.
    m_tree->setIndentation(0);
    m_tree->setItemsExpandable(false);
    m_tree->setStyleSheet(QStringLiteral("QTreeWidget{background:transparent;border:none;}"
                                         "QTreeWidget::item:hover{background:#E1EDF7;}"
                                         "QScrollBar:vertical{width:7px;}"));
    frameColumn->addWidget(m_tree);

    m_listFailed = new CReadFailedLine(frame);
    m_listFailed->setObjectName(QStringLiteral("collectReadFailed"));
    m_listFailed->hide();
    frameColumn->addWidget(m_listFailed);

    m_noData = new QFrame(frame);
    m_noData->setObjectName(QStringLiteral("frameNoData"));
    auto *noDataColumn = new QVBoxLayout(m_noData);
    noDataColumn->addSpacing(100);
    auto *pictureRow = new QHBoxLayout;
    m_emptyPicture = new QLabel(m_noData);
    m_emptyPicture->setObjectName(QStringLiteral("labelEmpty"));
    m_emptyPicture->setFixedSize(200, 200);
    pictureRow->addStretch();
    pictureRow->addWidget(m_emptyPicture);
    pictureRow->addStretch();
    noDataColumn->addLayout(pictureRow);
    auto *textRow = new QHBoxLayout;
    auto *noResult = new QLabel(QStringLiteral("暂无搜索结果"), m_noData);
    noResult->setObjectName(QStringLiteral("label_2"));
    noResult->setStyleSheet(QStringLiteral("font:14px;color:#666666;"));
    m_reset = new QPushButton(QStringLiteral("请重新筛选"), m_noData);
    m_reset->setObjectName(QStringLiteral("pushButtonResetSearch"));
    m_reset->setCursor(Qt::PointingHandCursor);
    m_reset->setStyleSheet(QStringLiteral("QPushButton{font:14px;color:#2087d3;border:none;background:transparent;}"));
    textRow->addStretch();
    textRow->addWidget(noResult);
    textRow->addWidget(m_reset);
    textRow->addStretch();
    noDataColumn->addLayout(textRow);
    frameColumn->addWidget(m_noData);
    // Takes up the height that the fixed-height tree and the hidden widgets leave free, which
    // keeps the pager at the bottom.
    frameColumn->addStretch();

    m_pager = new CPageWidget(frame);
    m_pager->setObjectName(QStringLiteral("pageWidget"));
    m_pager->setMinimumHeight(20);
    frameColumn->addWidget(m_pager);
}

void CollectPage::initWindow()
{
    m_emptyPicture->setPixmap(QPixmap(QStringLiteral(":/Resources/back_logo.png")));
    // showPage brings the pager back when there is more than one page, and fillCollectTree shows
    // the tree when there are rows.
    m_pager->hide();
    m_tree->hide();
    connect(m_pager, &CPageWidget::sgJumpToPage, this, [this](int page) { getCollectMember(false, page); });
    connect(m_reset, &QPushButton::clicked, this, &CollectPage::onResearchCollects);
    // Repeats kind and page of the last request, but requestPage reads the text and area anew, so
    // a change made to them in the meantime goes along.
    connect(m_listFailed, &CReadFailedLine::sgRetry, this, [this] { requestPage(m_lastSearch, m_lastPage); });
}

void CollectPage::loadData()
{
    getCollectMember(true, 1);
}

// With isResearch the text and area are emptied, so the request covers the whole collection.
// Otherwise they stay as they are, and turning a page keeps the filter.
void CollectPage::getCollectMember(bool isResearch, int pageIndex)
{
    // Has to come before requestPage, which takes its filter from these widgets.
    if (isResearch) {
        m_lineEdit->clear();
        m_area->setInitParam(0, 0, 0);
    }
    requestPage(false, pageIndex);
}

// The text and area are sent whatever search says; the flag decides in showPage whether the
// reply's count becomes the collection's total.
void CollectPage::requestPage(bool search, int pageIndex)
{
    const QString text = m_lineEdit->text().trimmed();
    int province = 0;
    int city = 0;
    int district = 0;
    m_area->getCurrentArea(province, city, district);
    // Recorded before the request goes out, because the retry link needs them when this very read
    // fails.
    m_lastSearch = search;
    m_lastPage = pageIndex;
    // A reply overtaken by a later request would show the wrong page. A read
    // that fails says so in place of the list (never as "暂无搜索结果"); its
    // link asks for the same page again.
    ReadAnswer::inPlace(this,
                        [this](const WriteVerdict &verdict) {
                            // All three are hidden so that no rows of an earlier page stand beside
                            // the failure. m_organs and m_total keep their old values.
                            m_tree->hide();
                            m_noData->hide();
                            m_pager->hide();
                            m_listFailed->showFailure(QStringLiteral("收藏的商家"), verdict);
                        })
            .about(m_pageGeneration.next())
            .fetch(
                    [pageIndex, text, province, city, district] {
                        // The filter values were copied on the GUI thread, so this part touches no
                        // widget. The shared pointer keeps the response alive until the GUI
                        // callback has used it.
                        auto response = std::make_shared<ApiResponse<CollectOrganBody>>();
                        ApiService::instance()->getCollectOrganList(pageIndex, kPageSize, text, 0, 0, province, city,
                                                                    district, response.get());
                        return response;
                    },
                    [this, search, pageIndex](const std::shared_ptr<ApiResponse<CollectOrganBody>> &reply) {
                        showPage(*reply, search, pageIndex);
                    });
}

// page is the index that was asked for, passed along with the reply so that the pager marks the
// right page.
void CollectPage::showPage(const ApiResponse<CollectOrganBody> &reply, bool search, int page)
{
    m_listFailed->hide();
    m_organs = reply.getBody().organCollectList;
    // A negative count is taken as 0, which hides the pager.
    const int count = qMax(0, reply.getRecordsCount());
    // A search shows part of the collection: the total stays the collection's.
    if (!search) {
        m_total = count;
        emit sgSetCollectCount(kGroupId, m_total);
    }
    // An empty collection shows the bare title instead of a 0 in brackets.
    m_title->setText(m_total > 0 ? QStringLiteral("收藏的商家 (%1)").arg(m_total) : QStringLiteral("收藏的商家"));
    // A count equal to kPageSize still fits on one page; the pager appears from one more on.
    if (count <= kPageSize) {
        m_pager->hide();
    } else {
        m_pager->show();
        m_pager->setPageInfo(count, kPageSize, page);
    }
    fillCollectTree();
}

void CollectPage::fillCollectTree()
{
    const bool any = !m_organs.isEmpty();
    // The panel and the tree get opposite values, so exactly one of them is set visible.
    m_noData->setVisible(!any);
    m_tree->setVisible(any);
    // Deletes the items, and the row widgets go with them, so no pointer to a row may be kept
    // across a reload.
    m_tree->clear();
    int rowHeight = 0;
    for (const CollectOrganInfo &organ : qAsConst(m_organs)) {
        auto *item = new QTreeWidgetItem;
        auto *row = new CGroupMemberItemWidget(QString::number(organ.collectOrgId), organ.organName, organ.mode,
                                               organ.strictSelection, true);
        row->setCollectId(organ.id);
        connect(row, &CGroupMemberItemWidget::sgItemClicked, this, &CollectPage::onMemberOperator);
        // The item has to be in the tree before setItemWidget can place a widget on it. From then
        // on the tree owns the row.
        m_tree->addTopLevelItem(item);
        m_tree->setItemWidget(item, 0, row);
        rowHeight = row->height();
    }
    // Makes the tree as tall as its rows: 3 rows of height 60 give 180. The height of the last row
    // is taken for all, so the rows must be equally high. An empty list gives 0.
    m_tree->setFixedHeight(m_organs.size() * rowHeight);
}

// The codes must match those the row widget emits: 0 details, 1 chat, 2 cancel the collection, 3
// jump to the page. Other codes are ignored.
void CollectPage::onMemberOperator(int type, QWidget *pItem)
{
    // Gives null for a null pointer or a widget of another class, and the click is then dropped.
    auto *row = qobject_cast<CGroupMemberItemWidget *>(pItem);
    if (!row)
        return;
    // Reverses the QString::number with which fillCollectTree made the row's id.
    const int organId = row->organId().toInt();
    switch (type) {
    case 0:
        // The opener is optional; without one the click has no effect.
        if (m_detailsOpener)
            m_detailsOpener(this, organId);
        break;
    case 1:
        getMemberChatUser(organId);
        break;
    case 2:
        // Two different ids go along: that of the collection entry, set through setCollectId, and
        // that of the merchant.
        cancelCollection(row, row->collectId(), organId);
        break;
    case 3:
        emit sgJumpToOrganPage(kGroupId, organId);
        break;
    default:
        break;
    }
}

void CollectPage::cancelCollection(QWidget *row, int collectId, int organId)
{
    // An answer other than Yes ends here, before a request is made.
    if (CKXMessageBox::question(this, QStringLiteral("提示"), QStringLiteral("确认取消收藏该商家？"),
                                CKXMessageBox::Yes | CKXMessageBox::Cancel, CKXMessageBox::StandardButton(0), true)
        != CKXMessageBox::Yes)
        return;
    qCDebug(lcCollectPage) << "取消收藏";
    // The row takes no second click until the server has answered; the list
    // is then read again whatever the answer, and a refusal or no answer is
    // told as well.
    const auto reload = [this] { getCollectMember(true, 1); };
    QString merchant;
    // The name is only for the report. Without a match it stays empty and the request goes out all
    // the same, since it works by the ids.
    for (const CollectOrganInfo &organ : qAsConst(m_organs)) {
        if (organ.id == collectId)
            merchant = organ.organName;
    }
    // The reload empties the filter and returns to page 1. Staying on the old page could ask for
    // one that no longer exists: cancelling the single entry of page 3 leaves 2 pages.
    WriteAnswer(this)
            .named(QStringLiteral("商家"), merchant)
            .holding(row)
            .failureText(QStringLiteral("取消收藏失败"))
            .failed([reload](const WriteVerdict &) { reload(); })
            .post<void *>(
                    [collectId, organId](ApiResponse<void *> *response) {
                        ApiService::instance()->delOrganCollect(collectId, organId, response);
                    },
                    [reload](void *const &) { reload(); });
}

// Only starts the lookup; the chat is opened by onGetMemberChatUserFinished when the answer
// arrives.
void CollectPage::getMemberChatUser(int organId)
{
    KXOrganChat::lookUp(organId, this, &CollectPage::onGetMemberChatUserFinished);
}

void CollectPage::onGetMemberChatUserFinished(std::unique_ptr<ApiResponse<OrganMemberBody>> response)
{
    // Hands over ownership of the response, so it must not be read here after this call.
    KXOrganChat::openWithFirstMember(std::move(response), this);
}

void CollectPage::on_pushButtonSearch_clicked()
{
    // A new search cannot know how many pages it has: it starts at the first.
    requestPage(true, 1);
}

// Serves the link in the empty-result panel. Unlike the search button it empties the filter first,
// so the whole collection comes back.
void CollectPage::onResearchCollects()
{
    getCollectMember(true, 1);
}
