/*
 * Shows the details of one business group on a form built in code. A load numbers its request,
 * fetches the group in the background and lets the reply through if no later request has been
 * made. An accepted reply is stored in m_groupInfo, from which showGroupInfo fills the labels,
 * picture, introduction and tip, and then sgInitFinish is emitted. A failed read leaves the stored
 * group and the form as they are and offers a retry for the id asked for last.
 */
#include "business/organisations/GroupYellowPage.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/BusinessGroupDetailBody.h"
#include "business/services/ReadAnswer.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/CSanitizedTextView.h"
#include "business/widgets/KXAvatar.h"
#include "business/widgets/QIconPushButton.h"
#include "ui/CKXMessageBox.h"
#include "ui/KXUiUtils.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

namespace GroupYellowPageLocal {

const char kLabelStyle[] = ".QLabel{border:0px;background:transparent;color:#999999;font:14px}";

// Captions have a fixed height and sit right-aligned against their values. Value labels are just
// capped at 30 pixels and start empty until showGroupInfo fills them.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, bool caption)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QString::fromLatin1(kLabelStyle));
    if (caption) {
        label->setFixedHeight(30);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else {
        label->setMaximumHeight(30);
    }
    return label;
}

} // namespace GroupYellowPageLocal

GroupYellowPage::GroupYellowPage(QWidget *parent) : QWidget(parent)
{
    buildForm();
}

GroupYellowPage::~GroupYellowPage() = default;

void GroupYellowPage::buildForm()
{
    using GroupYellowPageLocal::makeLabel;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("GroupYellowPage"));
    setWindowTitle(QStringLiteral("GroupYellowPage"));
    resize(503, 366);
    auto *outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frameyellowpage"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setStyleSheet(QStringLiteral(".QFrame{border:0px solid #d3dce6;background-color:#ffffff;}"));
    outer->addWidget(frame, 0, 0);
    // Row 1 of the outer grid lies below the frame with the details, so the message does not cover
    // what was shown before.
    m_readFailed = new CReadFailedLine(this);
    outer->addWidget(m_readFailed, 1, 0);
    // The id is read from m_requestedId when the link is clicked, so the retry asks for the group
    // requested last, not for one fixed when the form was built.
    connect(m_readFailed, &CReadFailedLine::sgRetry, this, [this] { getGroupYellowPage(m_requestedId); });

    auto *grid = new QGridLayout(frame);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(10);
    // Just the left margin is set; the other three keep what the style gives the layout.
    const QMargins margins = grid->contentsMargins();
    grid->setContentsMargins(35, margins.top(), margins.right(), margins.bottom());

    grid->addWidget(makeLabel(frame, "label", QStringLiteral("群名称:"), true), 0, 0);
    m_groupName = makeLabel(frame, "labelgroupname", QString(), false);
    grid->addWidget(m_groupName, 0, 1, 1, 4);
    m_logo = new KXAvatar(frame);
    m_logo->setObjectName(QStringLiteral("labelgrouplogo"));
    m_logo->setMinimumSize(100, 120);
    // The picture takes column 6 beside rows 0 to 3, while the values use columns 1 to 4. The
    // expanding spacer in column 5 keeps the two apart when the page gets wider.
    grid->addWidget(m_logo, 0, 6, 4, 1, Qt::AlignTop | Qt::AlignHCenter);
    grid->addWidget(makeLabel(frame, "label_2", QStringLiteral("服务电话:"), true), 1, 0);
    m_telephone = makeLabel(frame, "labeltelnum", QString(), false);
    grid->addWidget(m_telephone, 1, 1, 1, 4);
    grid->addWidget(makeLabel(frame, "label_3", QStringLiteral("是否以调货为主:"), true), 2, 0);
    m_tradingMode = makeLabel(frame, "labelsaltproducts", QString(), false);
    grid->addWidget(m_tradingMode, 2, 1);
    m_question = new QIconPushButton(frame);
    m_question->setObjectName(QStringLiteral("pushButtonquestion"));
    m_question->setFixedSize(18, 18);
    m_question->setText(QString());
    m_question->setStyleSheet(QStringLiteral("border:none;"));
    grid->addWidget(m_question, 2, 4);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 5);
    grid->addWidget(makeLabel(frame, "label_4", QStringLiteral("秘书长单位:"), true), 3, 0);
    m_unit = makeLabel(frame, "labelunit", QString(), false);
    grid->addWidget(m_unit, 3, 1, 1, 4);

    m_scrollArea = new QScrollArea(frame);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setMouseTracking(true);
    m_scrollArea->setAcceptDrops(true);
    m_scrollArea->setStyleSheet(QStringLiteral("QScrollArea{background-color:#ffffff;border:0px solid #d3dce6;;}"));
    m_scrollArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Created without a parent because setWidget below takes ownership. Its layout has to be in
    // place before that call, or the contents would not show up in the scroll area.
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->setGeometry(0, 0, 344, 188);
    contents->setMouseTracking(true);
    contents->setAcceptDrops(true);
    contents->setStyleSheet(QStringLiteral("QWidget{background-color:#ffffff;border:0px solid #d3dce6;;}"));
    auto *contentsGrid = new QGridLayout(contents);
    contentsGrid->setObjectName(QStringLiteral("gridLayout_3"));
    contentsGrid->setSpacing(6);
    contentsGrid->setContentsMargins(0, 8, 0, 0);
    m_details = new CSanitizedTextView(contents);
    m_details->setObjectName(QStringLiteral("frameDetails"));
    m_details->setStyleSheet(QStringLiteral("QTextBrowser{background:#ffffff;border:0px;color:#999999;font:14px}"));
    contentsGrid->addWidget(m_details, 0, 0);
    m_scrollArea->setWidget(contents);
    // The introduction covers rows 4 to 6 and columns 1 to 6. Its caption is in row 5, and the
    // expanding spacer in row 6 takes the spare height beneath the caption.
    grid->addWidget(m_scrollArea, 4, 1, 3, 6);
    grid->addWidget(makeLabel(frame, "label_5", QStringLiteral("群详情:"), true), 5, 0);
    grid->addItem(new QSpacerItem(20, 77, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 0);
}

void GroupYellowPage::loadGroupYellowPage(int grpId)
{
    // Starting the request does not block, so there is nothing to wait for.
    getGroupYellowPage(grpId);
}

// The single entry for a first load, a change of group and a retry. The request is told apart by a
// number and not by the group id, so asking for the same group twice also outdates the first
// request.
void GroupYellowPage::getGroupYellowPage(int grpId)
{
    m_requestedId = grpId;
    // The copy is what the reply is checked against. Group 12 requested as number 1 and then group
    // 15 as number 2 leaves m_requestSeq at 2, so the reply for 12 compares 2 with 1 and is
    // dropped.
    const quint64 sequence = ++m_requestSeq;
    m_readFailed->hide();
    // A reply to an earlier request (another group the holder has left) is
    // neither shown nor told; a failure keeps what was shown and says so below it.
    ReadAnswer::inPlace(this, m_readFailed->shows(QStringLiteral("生意群黄页")))
            .about([this, sequence] { return m_requestSeq == sequence; })
            .fetchTo(
                    [grpId]() {
                        // Runs in the background, so it works on its own copy of the id and leaves
                        // the page's members alone.
                        auto response = std::make_unique<ApiResponse<BusinessGroupDetailBody>>();
                        ApiService::instance()->getBusinessGroupDetail(grpId, 1, 1, 1, response.get());
                        return response;
                    },
                    &GroupYellowPage::on_getgroupyellowpage);
}

void GroupYellowPage::on_getgroupyellowpage(std::unique_ptr<ApiResponse<BusinessGroupDetailBody>> response)
{
    // Only a read that worked and named no group is "not found".
    if (response->getBody().grpInfo.id == 0) {
        // On this path m_groupInfo and the form keep the previous group and sgInitFinish is not
        // emitted, so a holder must not count on the signal after every load.
        CKXMessageBox::information(this, QStringLiteral("提示"), QStringLiteral("未找到生意群黄页"), CKXMessageBox::Ok,
                                   CKXMessageBox::NoButton, true);
        return;
    }
    // Copied because the response is destroyed when this method returns. The signal comes last, so
    // a holder that reacts to it finds getGroupInfo and the form already up to date.
    m_groupInfo = response->getBody().grpInfo;
    showGroupInfo();
    emit sgInitFinish();
}

// Fills the form from m_groupInfo alone, so it can be called again without a new read.
void GroupYellowPage::showGroupInfo()
{
    // Any type other than 0 counts as trading by transfer: type 0 shows "否", types 1 and 2 both
    // show "是". The tip below uses the same flag, which keeps label and explanation in step.
    const bool transfers = m_groupInfo.type != 0;
    m_tradingMode->setText(transfers ? QStringLiteral("是") : QStringLiteral("否"));
    SetPlainText(m_telephone, m_groupInfo.telephone);
    SetPlainText(m_unit, m_groupInfo.organName);
    SetPlainText(m_groupName, m_groupInfo.grpName);
    m_logo->setAvatar(3, {QString::number(m_groupInfo.id)});
    m_logo->setAvatarSize(100, 3);
    m_details->setHtmlFragment(m_groupInfo.introduction);
    // Set on the bar itself, as the scroll area's own sheet has no rule for scroll bars. The
    // zero-height line buttons leave just a thin handle.
    m_scrollArea->verticalScrollBar()->setStyleSheet(
            QStringLiteral("\t\tQScrollBar:vertical{max-width:3px;border:0px;background-color:transparent;}"
                           "\t\tQScrollBar::handle:vertical{background-color:#dddddd;border-radius:3px;}"
                           "\t\tQScrollBar::add-line:vertical {border:0px;height:0px;}"
                           "\t\tQScrollBar::sub-line:vertical {border:0px;height:0px;}"));
    const QString icon = QStringLiteral(":/Resources/mine/vipexplain.png");
    m_question->SetIcon(icon, icon, icon, 18);
    // The tip's wording depends on the group, so it is set again with each fill and not once in
    // buildForm.
    m_question->setTipInfo(
            0,
            transfers ? QStringLiteral("以调货为主，入群的成员不区分买家和卖家，每个企业都可以发布自己的商品,"
                                       "每个企业也都可以从其他企业采购商品。")
                      : QStringLiteral("不以调货为主，入群的成员有明确的角色：买家或者卖家。卖家可以发布商品，"
                                       "买家可以找卖家询价并采购卖家的商品。"),
            195);
}
