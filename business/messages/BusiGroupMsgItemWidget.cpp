/*
 * Builds and drives one notice card. The constructor lays out the widgets, hides the optional
 * buttons and lets setNotice fill the card and show the buttons that suit the notice. The card
 * keeps its own copy of the notice, and expanding, collapsing, opening the detail and agreeing all
 * work from that copy. It does not rearrange or remove itself in the surrounding view: sgResize
 * and sgClose tell the listener that the height changed or the card was closed.
 */
#include "business/messages/BusiGroupMsgItemWidget.h"

#include "business/messages/BusiGroupNoticeActions.h"
#include "business/messages/NoticeActions.h"
#include "business/widgets/KXAvatar.h"
#include "platform/core/KXMessage.h"
#include "support/kx_base/LaterAnswer.h"
#include "ui/KXUiUtils.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextDocument>
#include <QVBoxLayout>

namespace BusiGroupMsgItemWidgetLocal {

// The leading dot limits the rule to QGroupBox itself, so the labels and buttons inside get no
// frame. The grey and blue frames differ only in border colour and are swapped as the pointer
// enters and leaves.
const QString kGreyFrame = QStringLiteral(
        ".QGroupBox{ border: 1px solid rgb(215, 215, 215); border-radius: 5px; background-color: rgb(240, 240, 240); }");
const QString kBlueFrame = QStringLiteral(
        ".QGroupBox{ border: 1px solid rgb(1, 156, 254); border-radius: 5px; background-color: rgb(240, 240, 240); }");
const QString kLinkLook = QStringLiteral(
        "QPushButton{font-family:\"微软雅黑\";font-size:14px;border:0px;color:#20a0ff;background:transparent;}"
        "QPushButton:hover{text-decoration:underline;}");
const QString kAgreeLook = QStringLiteral(
        "QPushButton{font-size:12px;color:#ffffff;background-color:#29A1F7;border:0px;border-radius:2px;}"
        "QPushButton:hover{background-color:#4ab0fb;}"
        "QPushButton:pressed{background-color:#2087d3;}"
        "QPushButton:disabled{background-color:#c9d0d5;}");
const QString kCloseLook = QStringLiteral(
        "QPushButton{background:transparent;border:0px;border-image:url(:/Resources/msgpage/sysbtn1.png);}"
        "QPushButton:hover{border-image:url(:/Resources/msgpage/sysbtn2.png);}"
        "QPushButton:pressed{border-image:url(:/Resources/msgpage/sysbtn3.png);}");
const QString kDetailText = QStringLiteral("查看详情>>");
const QString kAgreedText = QStringLiteral("已同意");
// The character that ends a shortened text; setNotice looks for it to learn whether the content
// was cut.
const QChar kEllipsis(0x2026);
constexpr int kCollapsedHeight = 60;
constexpr int kExpandedHeight = 200;
// The complaint code only changes the wording of the detail button, while the invitation code
// brings up the agree button.
constexpr int kComplaintCode = 8015;
constexpr int kInvitationCode = 8002;

// One hook shared by all cards. As a function-local static it is constructed on first use, and it
// stays empty until setIconFetch fills it.
std::function<void(const PushMessage &)> &iconFetch()
{
    static std::function<void(const PushMessage &)> fetch;
    return fetch;
}

// Used both for the content label and for measuring its text; with two different fonts the text
// would be cut at the wrong width.
QFont contentFont()
{
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(14);
    return font;
}

QPushButton *linkButton(QWidget *parent, const QString &name, const QString &text, int width)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFixedSize(width, 20);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(kLinkLook);
    return button;
}

} // namespace BusiGroupMsgItemWidgetLocal

BusiGroupMsgItemWidget::BusiGroupMsgItemWidget(const PushMessage &notice, QWidget *parent)
    : QWidget(parent)
{
    setupForm();
    // setNotice shows the buttons a notice needs but hides none, so they all have to start hidden.
    m_pushButtonExpand->hide();
    m_pushButtonDetail->hide();
    m_pushButtonAgree->hide();
    m_pushButtonClose->hide();
    // Connected to toggled rather than clicked because the handler needs the new checked state;
    // this relies on the button being checkable.
    connect(m_pushButtonExpand, &QPushButton::toggled, this, &BusiGroupMsgItemWidget::OnButtonMoreChecked);
    connect(m_pushButtonDetail, &QPushButton::clicked, this, &BusiGroupMsgItemWidget::OnButtonDetailClicked);
    connect(m_pushButtonAgree, &QPushButton::clicked, this, &BusiGroupMsgItemWidget::OnButtonAgreeClicked);
    connect(m_pushButtonClose, &QPushButton::clicked, this, &BusiGroupMsgItemWidget::OnPushButtonCloseClicked);
    // Comes last, as it writes into the widgets that setupForm creates.
    setNotice(notice);
}

// Takes effect for cards filled from now on; an empty function turns the hook off.
void BusiGroupMsgItemWidget::setIconFetch(std::function<void(const PushMessage &)> fetch)
{
    BusiGroupMsgItemWidgetLocal::iconFetch() = std::move(fetch);
}

void BusiGroupMsgItemWidget::setupForm()
{
    using namespace BusiGroupMsgItemWidgetLocal;
    setObjectName(QStringLiteral("BusiGroupMsgItemWidget"));
    setWindowTitle(QStringLiteral("BusiGroupMsgItemWidget"));
    resize(528, kCollapsedHeight);
    // Equal minimum and maximum pin the collapsed height. Expanding later raises only the maximum.
    setMinimumHeight(kCollapsedHeight);
    setMaximumHeight(kCollapsedHeight);

    m_gridLayout2 = new QGridLayout(this);
    m_gridLayout2->setObjectName(QStringLiteral("gridLayout_2"));
    m_gridLayout2->setSpacing(0);
    m_gridLayout2->setContentsMargins(0, 6, 10, 0);
    m_groupBox = new QGroupBox(this);
    m_groupBox->setObjectName(QStringLiteral("groupBox"));
    // 518 plus the right margin of 10 makes the width of 528, and 54 plus the top margin of 6
    // makes the collapsed height of 60.
    m_groupBox->setMinimumSize(518, 54);
    m_groupBox->setStyleSheet(kGreyFrame);
    m_gridLayout2->addWidget(m_groupBox, 0, 0);

    auto *grid = new QGridLayout(m_groupBox);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(8, 6, 8, 6);
    auto *iconColumn = new QVBoxLayout();
    iconColumn->setObjectName(QStringLiteral("verticalLayout"));
    iconColumn->setSpacing(0);
    iconColumn->setContentsMargins(0, 0, 0, 0);
    m_labelIcon = new KXAvatar(m_groupBox);
    m_labelIcon->setObjectName(QStringLiteral("labelIcon"));
    m_labelIcon->setFixedSize(42, 42);
    m_labelIcon->setAlignment(Qt::AlignCenter);
    iconColumn->addWidget(m_labelIcon);
    // The stretch below the avatar keeps it at the top when the card grows. The column spans both
    // grid rows, next to the title and the content.
    iconColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    grid->addLayout(iconColumn, 0, 0, 2, 1);

    auto *titleRow = new QHBoxLayout();
    titleRow->setObjectName(QStringLiteral("horizontalLayout"));
    titleRow->setSpacing(6);
    m_labelTitle = new QLabel(QStringLiteral("消息标题"), m_groupBox);
    m_labelTitle->setObjectName(QStringLiteral("labelTitle"));
    m_labelTitle->setTextFormat(Qt::PlainText);
    QFont bold = m_labelTitle->font();
    bold.setWeight(QFont::Bold);
    m_labelTitle->setFont(bold);
    m_labelTitle->setStyleSheet(QStringLiteral("QLabel{color:#454545;font:bold 14px;}"));
    m_labelTime = new QLabel(QStringLiteral("时间"), m_groupBox);
    m_labelTime->setObjectName(QStringLiteral("labelTime"));
    m_labelTime->setTextFormat(Qt::PlainText);
    m_labelTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_labelTime->setFont(contentFont());
    m_labelTime->setStyleSheet(QStringLiteral("color:#666666;"));
    m_pushButtonClose = new QPushButton(m_groupBox);
    m_pushButtonClose->setObjectName(QStringLiteral("pushButtonClose"));
    m_pushButtonClose->setFixedSize(14, 14);
    m_pushButtonClose->setCursor(Qt::PointingHandCursor);
    m_pushButtonClose->setStyleSheet(kCloseLook);
    m_pushButtonClose->setToolTip(QStringLiteral("删除"));
    titleRow->addWidget(m_labelTitle);
    // Takes up the spare width, which pushes the time and the close button to the right edge.
    titleRow->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    titleRow->addWidget(m_labelTime);
    titleRow->addWidget(m_pushButtonClose);
    grid->addLayout(titleRow, 0, 1);

    auto *contentRow = new QHBoxLayout();
    contentRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    contentRow->setSpacing(2);
    m_labelContent = new QLabel(QStringLiteral("消息内容"), m_groupBox);
    m_labelContent->setObjectName(QStringLiteral("labelContent"));
    // Title, time and content are shown literally, so markup in a notice has no effect.
    m_labelContent->setTextFormat(Qt::PlainText);
    m_labelContent->setFont(contentFont());
    m_labelContent->setStyleSheet(QStringLiteral("color:#666666;"));
    m_labelContent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Needed for the expanded state, where the full content has to run over several lines.
    m_labelContent->setWordWrap(true);
    m_labelContent->setScaledContents(true);
    m_pushButtonExpand = linkButton(m_groupBox, QStringLiteral("pushButtonExpand"), QStringLiteral("展开>"), 40);
    m_pushButtonExpand->setCheckable(true);
    m_pushButtonDetail = linkButton(m_groupBox, QStringLiteral("pushButtonDetail"), kDetailText, 80);
    m_pushButtonAgree = new QPushButton(QStringLiteral("同意"), m_groupBox);
    m_pushButtonAgree->setObjectName(QStringLiteral("pushButtonAgree"));
    m_pushButtonAgree->setMinimumSize(40, 20);
    m_pushButtonAgree->setMaximumSize(50, 20);
    m_pushButtonAgree->setCursor(Qt::PointingHandCursor);
    m_pushButtonAgree->setStyleSheet(kAgreeLook);
    contentRow->addWidget(m_labelContent);
    contentRow->addWidget(m_pushButtonExpand);
    contentRow->addWidget(m_pushButtonDetail);
    contentRow->addWidget(m_pushButtonAgree);
    grid->addLayout(contentRow, 1, 1);
}

void BusiGroupMsgItemWidget::setNotice(const PushMessage &notice)
{
    using namespace BusiGroupMsgItemWidgetLocal;
    m_notice = notice;
    // Calling an empty std::function would throw, so a card without a hook simply skips this.
    if (iconFetch())
        iconFetch()(notice);
    QString shown;
    if (hasNoticeDetail(notice)) {
        // The text is first measured without the expand button. If it is cut at 380 it is cut
        // again at 320, which makes room for that 40-pixel button: a text 350 wide is shown whole,
        // one 390 wide is shortened to 320 and can be expanded.
        shown = GetElidedText(notice.content, contentFont(), 380);
        if (shown.endsWith(kEllipsis)) {
            shown = GetElidedText(notice.content, contentFont(), 320);
            m_pushButtonExpand->show();
        }
        // A type that is not a number becomes 0 and matches neither code, so the notice gets the
        // ordinary detail button.
        const int code = notice.busiType.toInt();
        if (code == kInvitationCode) {
            m_pushButtonAgree->show();
            // A notice may come without its source message, and then the button stays active. One
            // already marked as handled shows as agreed from the start.
            if (notice.sourceMessage
                && notice.sourceMessage->getExtendParam(QStringLiteral("Handled"), QStringLiteral("business")).toBool())
                setAgreed();
        }
        m_pushButtonDetail->setText(code == kComplaintCode ? QStringLiteral("查看投诉>>") : kDetailText);
        m_pushButtonDetail->show();
        // A tool tip is read as rich text when it looks like markup.
        m_labelContent->setToolTip(Qt::convertFromPlainText(notice.content, Qt::WhiteSpaceNormal));
    } else {
        // No detail button takes up space here, so the text may be wider. This width and the 320
        // above must agree with collapsedContent.
        shown = GetElidedText(notice.content, contentFont(), 400);
        if (shown.endsWith(kEllipsis))
            m_pushButtonExpand->show();
        m_pushButtonDetail->setText(kDetailText);
    }
    // setTexts reads these by position: time, icon, title, content. The first four characters of
    // the icon value are dropped, and a shorter value becomes empty.
    setTexts({notice.createTime.toString(QStringLiteral("yyyy-MM-dd hh:mm")), notice.icon.mid(4), notice.title, shown});
}

void BusiGroupMsgItemWidget::setTexts(const QStringList &texts)
{
    // A list that is too short leaves the card as it was.
    if (texts.size() < 4)
        return;
    // Keeps only the hours and minutes: "2020-01-02 14:07" becomes "14:07". An invalid time
    // formats to an empty string and leaves the label blank.
    m_labelTime->setText(texts.at(0).right(5));
    m_labelIcon->setAvatar(3, {texts.at(1)});
    m_labelIcon->setAvatarSize(42, 3);
    SetPlainText(m_labelTitle, texts.at(2));
    SetPlainText(m_labelContent, texts.at(3));
    // Sized from the inside out, because the box and then the card take their size from what they
    // contain.
    m_labelContent->adjustSize();
    m_groupBox->adjustSize();
    adjustSize();
}

QString BusiGroupMsgItemWidget::collapsedContent() const
{
    // The same widths as in setNotice, so collapsing brings back exactly the text shown before.
    // The 380 case is absent because a text that fits there gets no expand button.
    const int width = hasNoticeDetail(m_notice) ? 320 : 400;
    return GetElidedText(m_notice.content, BusiGroupMsgItemWidgetLocal::contentFont(), width);
}

void BusiGroupMsgItemWidget::setUnread(bool unread)
{
    if (!unread) {
        if (m_unread && m_unread->isVisible())
            m_unread->hide();
        return;
    }
    // The dot is created the first time it is needed and then reused.
    if (!m_unread) {
        m_unread = new QLabel(m_groupBox);
        m_unread->setObjectName(QStringLiteral("labelUnread"));
        m_unread->setFixedSize(10, 10);
        // Forces the layout to place the avatar now; before the card is first shown its position
        // would not be set yet, and the dot would land in the wrong place.
        m_groupBox->layout()->activate();
        // Slightly up and left of the avatar's corner; the box margins of 8 and 6 leave enough
        // room for the dot to stay inside the box.
        m_unread->move(m_labelIcon->pos() + QPoint(-5, -2));
        // A radius of 5 is half of the 10-pixel side, which turns the square label into a circle.
        m_unread->setStyleSheet(QStringLiteral("QLabel{color:#ffffff;font:10px;border:0px;background-color:#ff6101;"
                                               "border-radius:%1px;}")
                                        .arg(5));
    }
    m_unread->show();
    m_unread->raise();
}

// Reached both from setNotice for a notice already handled and from a successful join. Nothing in
// the card sets the text back.
void BusiGroupMsgItemWidget::setAgreed()
{
    m_pushButtonAgree->setText(BusiGroupMsgItemWidgetLocal::kAgreedText);
    m_pushButtonAgree->setEnabled(false);
}

void BusiGroupMsgItemWidget::enterEvent(QEvent *event)
{
    // The close button takes the place of the time at the right end of the title row; leaveEvent
    // swaps them back.
    m_labelTime->hide();
    m_pushButtonClose->show();
    m_groupBox->setStyleSheet(BusiGroupMsgItemWidgetLocal::kBlueFrame);
    QWidget::enterEvent(event);
}

void BusiGroupMsgItemWidget::leaveEvent(QEvent *event)
{
    m_labelTime->show();
    m_pushButtonClose->hide();
    m_groupBox->setStyleSheet(BusiGroupMsgItemWidgetLocal::kGreyFrame);
    QWidget::leaveEvent(event);
}

void BusiGroupMsgItemWidget::OnButtonMoreChecked(bool checked)
{
    using namespace BusiGroupMsgItemWidgetLocal;
    m_pushButtonExpand->setText(checked ? QStringLiteral("收起<") : QStringLiteral("展开>"));
    // The full text comes from m_notice, since the label itself holds only the shortened one.
    SetPlainText(m_labelContent, checked ? m_notice.content : collapsedContent());
    m_labelContent->adjustSize();
    m_groupBox->adjustSize();
    // The limit has to change before adjustSize(), which cannot exceed it: up to 200 when open,
    // while 60 equals the minimum and forces the card back to its collapsed height.
    setMaximumHeight(checked ? kExpandedHeight : kCollapsedHeight);
    adjustSize();
    emit sgResize(this);
}

void BusiGroupMsgItemWidget::OnButtonDetailClicked()
{
    setUnread(false);
    // A copy: the detail may run dialogs in whose event loops the view drops
    // this card.
    const PushMessage notice = m_notice;
    // The unread mark is cleared before this call, and no member may be used after it, because the
    // card may be gone when it returns.
    openNoticeDetail(notice, this);
}

void BusiGroupMsgItemWidget::OnButtonAgreeClicked()
{
    // Off until the server answered. The answer comes later, after the
    // outcome box: the view may have dropped the card by then.
    m_pushButtonAgree->setEnabled(false);
    // The return value and the answer are separate. False means this click sent nothing, and the
    // button is turned on again right below; true leaves it off until the callback either marks
    // the card as agreed or enables it for another try.
    const bool sent = joinBusinessGroup(m_notice, 1, LaterAnswer(this).answer<bool>([](bool) {}, [this](bool joined) {
        if (joined)
            setAgreed();
        else
            m_pushButtonAgree->setEnabled(true);
    }), false, this);
    // The notice's join is already on its way from its dialog, which tells.
    if (!sent)
        m_pushButtonAgree->setEnabled(true);
}

void BusiGroupMsgItemWidget::OnPushButtonCloseClicked()
{
    close();
    // Sent last because the listener may drop the card in response; seq tells it which notice was
    // closed.
    emit sgClose(this, m_notice.seq);
}
