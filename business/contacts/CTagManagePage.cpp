#include "business/contacts/CTagManagePage.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/LabelExtBody.h"
#include "business/api/records/LabelMemberBody.h"
#include "business/contacts/CAddTagMember.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteAnswer.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/CModifyTagDlg.h"
#include "business/widgets/CPageWidget.h"
#include "business/widgets/QIconPushButton.h"
#include "support/kx_base/LaterAnswer.h"
#include "ui/CKXMessageBox.h"
#include "ui/KXModalDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace CTagManagePageLocal {

const QString kTagKey = QStringLiteral("tagID");
const QString kPageSizeKey = QStringLiteral("pageSize");
const QString kRequestKey = QStringLiteral("request");
const QString kPagingKey = QStringLiteral("paging");
const char kRowTagProperty[] = "tagId";
const QString kTip = QStringLiteral("提示");
const QString kTreeStyle = QStringLiteral(
        "QTreeWidget{outline:0px;background:transparent;border:none;}QTreeWidget::item{background:transparent;}"
        "QTreeWidget::item:hover{background:#E1EDF7;}QTreeWidget::item:selected{background:#C7E4F9;}"
        "QScrollBar:vertical{width:7px;background:#F6F7F9;}"
        "QScrollBar::handle:vertical{background:rgba(0,0,0,60);border-radius:3px;}");

QTreeWidget *tree(const QString &name, QWidget *parent)
{
    auto *widget = new QTreeWidget(parent);
    widget->setObjectName(name);
    widget->setColumnCount(1);
    widget->setHeaderHidden(true);
    widget->setIndentation(0);
    widget->setStyleSheet(kTreeStyle);
    return widget;
}

QPushButton *addIcon(const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedSize(16, 16);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(QStringLiteral("添加"));
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;border-image:url(:/Resources/friendpage/add_tag.png);}"));
    return button;
}

// The empty state of a tag tree: "暂无任何标签，" and a "马上新增" link.
QWidget *emptyTags(QPushButton **link, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->addStretch();
    auto *text = new QLabel(QStringLiteral("暂无任何标签，"), page);
    text->setAlignment(Qt::AlignCenter);
    text->setFixedHeight(30);
    layout->addWidget(text);
    *link = new QPushButton(QStringLiteral("马上新增"), page);
    (*link)->setFlat(true);
    (*link)->setCursor(Qt::PointingHandCursor);
    (*link)->setStyleSheet(QStringLiteral("QPushButton{border:none;font:14px;color:#20A0FF;}"));
    layout->addWidget(*link, 0, Qt::AlignHCenter);
    layout->addStretch();
    return page;
}

QFrame *titleFrame(const QString &name, const QString &text, QWidget *parent, QHBoxLayout **layout)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFixedHeight(30);
    frame->setStyleSheet(QStringLiteral("#%1{background:#e8e8e8;}").arg(name));
    *layout = new QHBoxLayout(frame);
    (*layout)->setContentsMargins(12, 0, 12, 0);
    auto *label = new QLabel(text, frame);
    label->setStyleSheet(QStringLiteral("QLabel{font:14px;color:#282828;}"));
    (*layout)->addWidget(label);
    return frame;
}

} // namespace CTagManagePageLocal

CTagManagePage::CTagManagePage(QWidget *parent) : QWidget(parent)
{
    setupForm();
    initPage();
}

void CTagManagePage::setupForm()
{
    using namespace CTagManagePageLocal;
    resize(851, 709);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *title = new QFrame(this);
    title->setObjectName(QStringLiteral("titleFrame"));
    title->setFixedHeight(36);
    title->setStyleSheet(QStringLiteral("#titleFrame{border:0px;border-bottom:1px solid #d3dce6;}"));
    auto *titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(12, 0, 0, 0);
    auto *titleLabel = new QLabel(QStringLiteral("标签管理"), title);
    titleLabel->setStyleSheet(QStringLiteral("QLabel{font:bold 14px;color:#282828;}"));
    titleLayout->addWidget(titleLabel);
    layout->addWidget(title);

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    auto *menu = new QFrame(this);
    menu->setObjectName(QStringLiteral("menuFrame"));
    menu->setFixedWidth(200);
    menu->setStyleSheet(QStringLiteral("#menuFrame{border:0px;border-right:1px solid #D3DCE8;}"));
    auto *menuLayout = new QVBoxLayout(menu);
    menuLayout->setContentsMargins(0, 0, 0, 20);
    menuLayout->setSpacing(5);

    QHBoxLayout *priceTitle = nullptr;
    menuLayout->addWidget(titleFrame(QStringLiteral("priceTitleFrame"), QStringLiteral("价格标签"), menu, &priceTitle));
    ui.labelPriceTip = new QIconPushButton(menu);
    ui.labelPriceTip->setObjectName(QStringLiteral("labelPriceTip"));
    ui.labelPriceTip->setFixedSize(18, 18);
    priceTitle->addWidget(ui.labelPriceTip);
    priceTitle->addStretch();
    ui.pushButtonAddPriceTag = addIcon(QStringLiteral("pushButtonAddPriceTag"), menu);
    priceTitle->addWidget(ui.pushButtonAddPriceTag);
    ui.stackedWidget = new QStackedWidget(menu);
    ui.stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    ui.stackedWidget->setFixedHeight(200);
    ui.PriceTreeWidget = tree(QStringLiteral("PriceTreeWidget"), ui.stackedWidget);
    ui.stackedWidget->addWidget(ui.PriceTreeWidget);
    ui.stackedWidget->addWidget(emptyTags(&ui.emptyPriceAdd, ui.stackedWidget));
    // A tag list that could not be read says so above the lists; the tags known so far stay.
    m_tagsFailed = new CReadFailedLine(menu);
    menuLayout->addWidget(m_tagsFailed);
    connect(m_tagsFailed, &CReadFailedLine::sgRetry, this, &CTagManagePage::apiGetTagList);
    menuLayout->addWidget(ui.stackedWidget);

    QHBoxLayout *customTitle = nullptr;
    menuLayout->addWidget(
            titleFrame(QStringLiteral("customTitleFrame"), QStringLiteral("自定义标签"), menu, &customTitle));
    customTitle->addStretch();
    ui.pushButtonAddCustomTag = addIcon(QStringLiteral("pushButtonAddCustomTag"), menu);
    customTitle->addWidget(ui.pushButtonAddCustomTag);
    ui.stackedWidget_2 = new QStackedWidget(menu);
    ui.stackedWidget_2->setObjectName(QStringLiteral("stackedWidget_2"));
    ui.CustomTreeWidget = tree(QStringLiteral("CustomTreeWidget"), ui.stackedWidget_2);
    ui.stackedWidget_2->addWidget(ui.CustomTreeWidget);
    ui.stackedWidget_2->addWidget(emptyTags(&ui.emptyCustomAdd, ui.stackedWidget_2));
    menuLayout->addWidget(ui.stackedWidget_2, 1);
    body->addWidget(menu);

    ui.memberFrame = new QFrame(this);
    ui.memberFrame->setObjectName(QStringLiteral("memberFrame"));
    auto *members = new QVBoxLayout(ui.memberFrame);
    members->setContentsMargins(0, 0, 12, 0);
    members->setSpacing(5);
    ui.frame_3 = new QFrame(ui.memberFrame);
    ui.frame_3->setObjectName(QStringLiteral("frame_3"));
    ui.frame_3->setFixedHeight(30);
    auto *addLine = new QHBoxLayout(ui.frame_3);
    addLine->setContentsMargins(0, 0, 0, 0);
    addLine->addStretch();
    ui.pushButtonAddMember = new QPushButton(QStringLiteral("添加成员"), ui.frame_3);
    ui.pushButtonAddMember->setObjectName(QStringLiteral("pushButtonAddMember"));
    ui.pushButtonAddMember->setCursor(Qt::PointingHandCursor);
    ui.pushButtonAddMember->setStyleSheet(QStringLiteral(
            "QPushButton{border:none;background:transparent;font:14px;color:#20a0ff;}"
            "QPushButton:hover{color:#6cc0ff;}"));
    addLine->addWidget(ui.pushButtonAddMember);
    members->addWidget(ui.frame_3);
    ui.memberTreeWidget = tree(QStringLiteral("memberTreeWidget"), ui.memberFrame);
    ui.memberTreeWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_membersFailed = new CReadFailedLine(ui.memberFrame);
    members->addWidget(m_membersFailed);
    connect(m_membersFailed, &CReadFailedLine::sgRetry, this, [this] {
        m_isPaging = m_membersFailedPage > 1;
        apiGetTagMember(m_currentTagId, m_membersFailedPage);
    });
    members->addWidget(ui.memberTreeWidget, 1);

    ui.frameNoData = new QFrame(ui.memberFrame);
    ui.frameNoData->setObjectName(QStringLiteral("frameNoData"));
    auto *noData = new QVBoxLayout(ui.frameNoData);
    noData->addStretch();
    ui.labelEmpty = new QLabel(ui.frameNoData);
    ui.labelEmpty->setObjectName(QStringLiteral("labelEmpty"));
    ui.labelEmpty->setFixedSize(200, 200);
    noData->addWidget(ui.labelEmpty, 0, Qt::AlignHCenter);
    auto *noDataText = new QLabel(QStringLiteral("暂无任何成员，"), ui.frameNoData);
    noDataText->setAlignment(Qt::AlignCenter);
    noData->addWidget(noDataText);
    ui.emptyMemberAdd = new QPushButton(QStringLiteral("马上新增"), ui.frameNoData);
    ui.emptyMemberAdd->setMaximumWidth(80);
    ui.emptyMemberAdd->setCursor(Qt::PointingHandCursor);
    ui.emptyMemberAdd->setStyleSheet(QStringLiteral("QPushButton{border:none;font:14px;color:#20A0FF;}"));
    noData->addWidget(ui.emptyMemberAdd, 0, Qt::AlignHCenter);
    noData->addStretch();
    members->addWidget(ui.frameNoData, 1);
    body->addWidget(ui.memberFrame, 1);
    layout->addLayout(body, 1);
}

void CTagManagePage::initPage()
{
    // The faint logo every empty page shows.
    ui.labelEmpty->setPixmap(QPixmap(QStringLiteral(":/Resources/back_logo.png")));
    ui.frameNoData->hide();
    m_pageWidget = new CPageWidget(ui.memberFrame);
    m_pageWidget->hide();
    ui.memberFrame->layout()->addWidget(m_pageWidget);
    ui.labelPriceTip->SetIcon(QStringLiteral(":/Resources/mine/vipexplain.png"),
                              QStringLiteral(":/Resources/mine/vipexplain.png"),
                              QStringLiteral(":/Resources/mine/vipexplain.png"), 16);
    ui.labelPriceTip->setText(QString());
    ui.labelPriceTip->setTipInfo(0, QStringLiteral("价格标签可以为不同分组的客户设置不同的价格。"), 200);

    connect(ui.pushButtonAddPriceTag, &QPushButton::clicked, this, &CTagManagePage::on_pushButtonAddPriceTag_clicked);
    connect(ui.pushButtonAddCustomTag, &QPushButton::clicked, this,
            &CTagManagePage::on_pushButtonAddCustomTag_clicked);
    connect(ui.pushButtonAddMember, &QPushButton::clicked, this, &CTagManagePage::on_pushButtonAddMember_clicked);
    connect(ui.emptyPriceAdd, &QPushButton::clicked, this, &CTagManagePage::on_pushButtonAddPriceTag_clicked);
    connect(ui.emptyCustomAdd, &QPushButton::clicked, this, &CTagManagePage::on_pushButtonAddCustomTag_clicked);
    connect(ui.emptyMemberAdd, &QPushButton::clicked, this, &CTagManagePage::on_pushButtonAddMember_clicked);
    connect(ui.PriceTreeWidget, &QTreeWidget::itemClicked, this, &CTagManagePage::OnItemSelected);
    connect(ui.CustomTreeWidget, &QTreeWidget::itemClicked, this, &CTagManagePage::OnItemSelected);
    connect(m_pageWidget, &CPageWidget::sgJumpToPage, this, &CTagManagePage::OnUpdateTagMember);
}

void CTagManagePage::apiGetTagList()
{
    m_tagsFailed->hide();
    ReadAnswer::inPlace(this, m_tagsFailed->shows(QStringLiteral("标签")))
            .about(m_tagsGeneration.next())
            .fetchTo(
                    []() {
                        auto response = std::make_unique<ApiResponse<LabelExtBody>>();
                        ApiService::instance()->getAllLabelList(response.get());
                        return response;
                    },
                    &CTagManagePage::on_apiGetTagList_finished);
}

void CTagManagePage::on_apiGetTagList_finished(std::unique_ptr<ApiResponse<LabelExtBody>> response)
{
    m_tags.clear();
    for (const OrganLabelExt &tag : response->getBody().list)
        m_tags.insert(tag.id, tag);
    updateTagTrees();
}

void CTagManagePage::updateTagTrees()
{
    ui.PriceTreeWidget->clear();
    ui.CustomTreeWidget->clear();
    m_currentTagItem = nullptr;
    for (const OrganLabelExt &tag : qAsConst(m_tags)) {
        QTreeWidget *tree = tag.type == 2 ? ui.PriceTreeWidget : ui.CustomTreeWidget;
        auto *item = new QTreeWidgetItem(tree);
        auto *row = new CTagItemWidget(tag.id, tag.labelName);
        row->setCount(tag.count);
        connect(row, &CTagItemWidget::sgItemClicked, this, &CTagManagePage::OnItemClicked);
        item->setSizeHint(0, QSize(0, 40));
        tree->setItemWidget(item, 0, row);
        if (m_currentTagId == 0 || m_currentTagId == tag.id) {
            m_currentTagId = tag.id;
            m_currentTagItem = item;
            item->setSelected(true);
            // Page 1 is asked for, so the pager starts there too.
            m_isPaging = false;
            apiGetTagMember(tag.id, 1);
        }
    }
    ui.stackedWidget->setCurrentIndex(ui.PriceTreeWidget->topLevelItemCount() > 0 ? 0 : 1);
    ui.pushButtonAddPriceTag->setVisible(ui.PriceTreeWidget->topLevelItemCount() < kMaxPriceTags);
    ui.stackedWidget_2->setCurrentIndex(ui.CustomTreeWidget->topLevelItemCount() > 0 ? 0 : 1);
    ui.pushButtonAddCustomTag->setVisible(ui.CustomTreeWidget->topLevelItemCount() < kMaxCustomTags);
}

void CTagManagePage::apiGetTagMember(int tagId, int page)
{
    using namespace CTagManagePageLocal;
    auto *response = new ApiResponse<LabelMemberBody>;
    QVariantMap &userMap = response->getUserMap();
    userMap.insert(kTagKey, tagId);
    userMap.insert(kPageSizeKey, kPageSize);
    userMap.insert(kRequestKey, ++m_memberRequest);
    userMap.insert(kPagingKey, m_isPaging);
    const int request = m_memberRequest;
    m_membersFailed->hide();
    // Only the latest request counts: an earlier one asked for another tag or page.
    ReadAnswer::inPlace(this,
                        [this, page](const WriteVerdict &verdict) {
                            m_membersFailedPage = page;
                            m_members.clear();
                            ui.memberTreeWidget->clear();
                            ui.memberTreeWidget->hide();
                            ui.frameNoData->hide();
                            m_pageWidget->hide();
                            m_membersFailed->showFailure(QStringLiteral("标签成员"), verdict);
                        })
            .about([this, request, tagId] { return m_memberRequest == request && m_currentTagId == tagId; })
            .fetchTo(
                    [response, tagId, page]() {
                        std::unique_ptr<ApiResponse<LabelMemberBody>> owned(response);
                        ApiService::instance()->getLabelMembers(tagId, page, kPageSize, owned.get());
                        return owned;
                    },
                    &CTagManagePage::on_apiGetTagMember_finished);
}

void CTagManagePage::on_apiGetTagMember_finished(std::unique_ptr<ApiResponse<LabelMemberBody>> response)
{
    using namespace CTagManagePageLocal;
    const QVariantMap &userMap = response->getUserMap();
    const int tagId = userMap.value(kTagKey).toInt();
    const int pageSize = userMap.value(kPageSizeKey).toInt();
    m_members.clear();
    for (const LabelMember &member : response->getBody().list)
        m_members.insert(member.id, member);
    const int total = response->getRecordsCount();
    if (!userMap.value(kPagingKey).toBool()) {
        if (pageSize > 0 && total > pageSize) {
            m_pageWidget->show();
            m_pageWidget->setPageInfo(total, pageSize, 1);
        } else {
            m_pageWidget->hide();
        }
    }
    updateMemberList(tagId);
}

void CTagManagePage::updateMemberList(int tagId)
{
    using namespace CTagManagePageLocal;
    ui.memberTreeWidget->clear();
    for (const LabelMember &member : qAsConst(m_members)) {
        auto *item = new QTreeWidgetItem(ui.memberTreeWidget);
        KXItemWidgetParam param;
        param.kind = 2;
        param.id = QString::number(member.id);
        param.name = member.organName;
        auto *row = new KXItemWidget(param);
        connect(row, &KXItemWidget::sgItemOperator, this, &CTagManagePage::OnMemberItemClicked);
        row->setItemButtons(false, false, true);
        row->setProperty(kRowTagProperty, tagId);
        item->setSizeHint(0, QSize(0, 46));
        ui.memberTreeWidget->setItemWidget(item, 0, row);
    }
    const bool empty = m_members.isEmpty();
    ui.memberTreeWidget->setVisible(!empty);
    ui.frame_3->setVisible(!empty);
    ui.frameNoData->setVisible(empty);
}

void CTagManagePage::OnItemSelected(QTreeWidgetItem *item, int column)
{
    QObject *from = sender();
    if (!item || (from != ui.PriceTreeWidget && from != ui.CustomTreeWidget))
        return;
    auto *row = qobject_cast<CTagItemWidget *>(item->treeWidget()->itemWidget(item, column));
    if (!row)
        return;
    if (m_currentTagItem && m_currentTagItem->isSelected())
        m_currentTagItem->setSelected(false);
    ui.pushButtonAddMember->show();
    m_isPaging = false;
    apiGetTagMember(row->getTagId(), 1);
    m_currentTagId = row->getTagId();
    m_currentTagItem = item;
    item->setSelected(true);
}

void CTagManagePage::OnUpdateTagMember(int page)
{
    m_isPaging = true;
    apiGetTagMember(m_currentTagId, page);
}

void CTagManagePage::on_pushButtonAddPriceTag_clicked()
{
    addTag(2);
}

void CTagManagePage::on_pushButtonAddCustomTag_clicked()
{
    addTag(1);
}

void CTagManagePage::addTag(int type)
{
    KXModalDialog<CModifyTagDlg> dialog(new CModifyTagDlg(CModifyTagDlg::Add, this));
    dialog->setTagInfo(0, QString(), type);
    // Both openers of the kind wait for the answer: a second dialog would
    // make the same tag again.
    const bool price = type == 2;
    dialog->holdWhileSaving(price ? ui.pushButtonAddPriceTag : ui.pushButtonAddCustomTag);
    dialog->holdWhileSaving(price ? ui.emptyPriceAdd : ui.emptyCustomAdd);
    // The new tag is selected unless another was chosen after the dialog was
    // ended before the answer.
    const int shown = m_currentTagId;
    dialog->setOnSaved([page = QPointer<CTagManagePage>(this), shown](int tagId) {
        if (!page)
            return;
        if (tagId > 0 && page->m_currentTagId == shown)
            page->m_currentTagId = tagId;
        page->apiGetTagList();
    });
    dialog.exec();
}

void CTagManagePage::OnItemClicked(CTagItemWidget *row, TagItemOperatorType type)
{
    using namespace CTagManagePageLocal;
    if (!row)
        return;
    const int tagId = row->getTagId();
    const OrganLabelExt tag = m_tags.value(tagId);
    if (type == TagItemEdit) {
        KXModalDialog<CModifyTagDlg> dialog(new CModifyTagDlg(CModifyTagDlg::Edit, this));
        dialog->setTagInfo(tagId, tag.labelName, tag.type);
        dialog->holdWhileSaving(row);
        dialog->setOnSaved([page = QPointer<CTagManagePage>(this)](int) {
            if (page)
                page->apiGetTagList();
        });
        dialog.exec();
        return;
    }
    const QString question =
            tag.count > 0 ? QStringLiteral("目前有%1个企业好友正在使用%2标签，您确定要删除该标签吗？").arg(QString::number(tag.count), tag.labelName)
                          : QStringLiteral("您确定要删除标签%1吗？").arg(tag.labelName);
    const QPointer<CTagItemWidget> guarded(row);
    if (CKXMessageBox::question(this, CTagManagePageLocal::kTip, question, CKXMessageBox::Yes | CKXMessageBox::Cancel,
                                CKXMessageBox::NoButton, true)
        != CKXMessageBox::Yes)
        return;
    // The row waits for the answer, so a second click sends nothing; a
    // reload while the question was open may have taken it.
    WriteAnswer(this).named(QStringLiteral("标签"), tag.labelName).holding(guarded.data()).send(
            [tagId] {
                ApiResponse<void *> response;
                ApiService::instance()->editFriendLabel({tagId}, &response);
                return WriteVerdict::of(response);
            },
            [this, tagId] {
                if (tagId == m_currentTagId) {
                    ui.memberTreeWidget->clear();
                    m_currentTagId = 0;
                    m_currentTagItem = nullptr;
                }
                apiGetTagList();
            });
}

void CTagManagePage::OnMemberItemClicked(KXItemWidget *row, KXItemWidgetOperator op)
{
    using namespace CTagManagePageLocal;
    if (op != ItemOperatorDelete || !row)
        return;
    const int tagId = row->property(kRowTagProperty).toInt();
    const int memberId = row->getId().toInt();
    const QString question = QStringLiteral("您确定将%1从标签%2移除？").arg(row->getName(), m_tags.value(tagId).labelName);
    const QPointer<KXItemWidget> guarded(row);
    if (CKXMessageBox::question(this, CTagManagePageLocal::kTip, question, CKXMessageBox::Yes | CKXMessageBox::Cancel,
                                CKXMessageBox::NoButton, true)
        != CKXMessageBox::Yes)
        return;
    WriteAnswer(this).named(QStringLiteral("标签"), m_tags.value(tagId).labelName).holding(guarded.data()).send(
            [tagId, memberId] {
                ApiResponse<void *> response;
                ApiService::instance()->delLabelMember(tagId, memberId, &response);
                return WriteVerdict::of(response);
            },
            [this] { reloadAfterMemberChange(); });
}

void CTagManagePage::reloadAfterMemberChange()
{
    // The counts changed; the reload of the tags asks again for page 1 of the
    // tag selected by then, which need not be the one changed.
    apiGetTagList();
}

void CTagManagePage::on_pushButtonAddMember_clicked()
{
    if (!ui.pushButtonAddMember->isEnabled() || m_currentTagId <= 0 || !m_tags.contains(m_currentTagId))
        return;
    const int tagId = m_currentTagId;
    QList<int> ids;
    {
        KXModalDialog<CAddTagMember> dialog(new CAddTagMember(m_tags.value(tagId).type, this));
        dialog->setTag(tagId, {});
        if (dialog.exec() != 1)
            return;
        dialog->getSelectedMembers(ids);
    }
    ids.erase(std::remove_if(ids.begin(), ids.end(), [this](int id) { return m_members.contains(id); }), ids.end());
    if (ids.isEmpty())
        return;
    WriteAnswer(this)
            .named(QStringLiteral("标签"), m_tags.value(tagId).labelName)
            .holding(ui.pushButtonAddMember)
            .holding(ui.emptyMemberAdd)
            .send(
                    [tagId, ids] {
                        ApiResponse<void *> response;
                        ApiService::instance()->addLabelMembers(tagId, ids, &response);
                        return WriteVerdict::of(response);
                    },
                    [this] { reloadAfterMemberChange(); });
}
