/*
 * Builds the framed card that shows one notice and runs its mouse behaviour. The constructor lays
 * out one of two forms, with or without an icon, and leaves the buttons hidden; m_icon and m_more
 * are made only in the icon form, so the later methods test them for null. After construction
 * setLabelTexts fills in the notice, and setDetailVisible and setMoreVisible bring up the buttons
 * on offer. A detail click goes to openNoticeDetail, while a close click closes the card and
 * leaves the rest to whoever is connected to sgClose.
 */
#include "business/messages/NoticeCardBase.h"

#include "business/messages/NoticeActions.h"
#include "business/messages/NoticeViewForm.h"
#include "business/widgets/KXAvatar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace NoticeCardBaseLocal {

// The leading dot limits the rule to QGroupBox itself, leaving subclasses alone. kHoverBoxStyle
// differs in border colour only, so swapping the two on hover moves nothing.
const char kBoxStyle[] = ".QGroupBox{ border: 1px solid rgb(215, 215, 215); border-radius: 5px; "
                         "background-color: rgb(240, 240, 240); }";
const char kHoverBoxStyle[] = ".QGroupBox{ border: 1px solid rgb(1, 156, 254); border-radius: 5px; "
                              "background-color: rgb(240, 240, 240); }";
const char kCloseStyle[] = "QPushButton{background:transparent;border-image:url(:/Resources/msgpage/sysbtn1.png);}"
                           "QPushButton:hover{border-image:url(:/Resources/msgpage/sysbtn2.png);}"
                           "QPushButton:pressed{border-image:url(:/Resources/msgpage/sysbtn3.png);}";
const char kLinkStyle[] = "QPushButton{font:14px \"微软雅黑\";border:0px;color:#20a0ff;background:transparent;}"
                          "QPushButton:hover{text-decoration:underline;}";
const char kOutlinedStyle[] = "QPushButton{border:1px solid #2087d3;border-radius:2px;background-color:#ffffff;"
                              "color:#2087d3;}"
                              "QPushButton:hover{border:0px;background-color:#4ab0fb;color:#ffffff;}"
                              "QPushButton:pressed{background-color:#29a1f7;color:#ffffff;}";

QPushButton *cursorButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace NoticeCardBaseLocal

NoticeCardBase::DetailLook NoticeCardBase::outlinedDetail(const QString &text, int width)
{
    // Minimum and maximum are equal, so the layout can't resize the button: width 60 gives exactly
    // 60 x 20. linkDetail fixes the width only and lets the height go below 20.
    return {text, QLatin1String(NoticeCardBaseLocal::kOutlinedStyle), QSize(width, 20), QSize(width, 20)};
}

NoticeCardBase::DetailLook NoticeCardBase::linkDetail(const QString &text, int width)
{
    return {text, QLatin1String(NoticeCardBaseLocal::kLinkStyle), QSize(width, 0), QSize(width, 20)};
}

NoticeCardBase::NoticeCardBase(const PushMessage &notice, bool withIcon, const DetailLook &detail, QWidget *parent)
    : QWidget(parent)
    , m_notice(notice)
{
    using namespace NoticeCardBaseLocal;
    resize(528, 60);
    // An icon card may grow taller when its content wraps; a plain one is held at 60 pixels
    // whatever the text.
    if (withIcon)
        setMinimumSize(528, 60);
    else
        setFixedHeight(60);
    auto *outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->setSpacing(0);
    // The margins and the box minimum add up to the card: 518 + 10 = 528 wide and 54 + 6 = 60
    // high. Change one and the others must follow.
    outer->setContentsMargins(0, 6, 10, 0);
    m_box = new QGroupBox(this);
    m_box->setObjectName(QStringLiteral("groupBox"));
    m_box->setMinimumSize(518, 54);
    m_box->setStyleSheet(QLatin1String(kBoxStyle));
    outer->addWidget(m_box);

    auto *grid = new QGridLayout(m_box);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(withIcon ? 8 : 6);
    grid->setVerticalSpacing(withIcon ? 2 : 0);

    auto *titleRow = new QHBoxLayout;
    titleRow->setObjectName(QStringLiteral("horizontalLayout"));
    titleRow->setSpacing(6);
    m_title = NoticeViewForm::plainLabel(QStringLiteral("labelTitle"), QStringLiteral("消息标题"), m_box);
    m_title->setStyleSheet(QStringLiteral("QLabel{color:#454545;font:bold 14px;}"));
    titleRow->addWidget(m_title);
    titleRow->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_time = NoticeViewForm::plainLabel(QStringLiteral("labelTime"), QStringLiteral("时间"), m_box);
    m_time->setStyleSheet(QStringLiteral("QLabel{font:14px \"微软雅黑\";color:#666666;}"));
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titleRow->addWidget(m_time);
    m_close = cursorButton(QStringLiteral("pushButtonClose"), QString(), m_box);
    m_close->setFixedSize(14, 14);
    m_close->setToolTip(QStringLiteral("删除"));
    m_close->setStyleSheet(QLatin1String(kCloseStyle));
    titleRow->addWidget(m_close);

    auto *contentRow = new QHBoxLayout;
    // In the icon form horizontalLayout_2 is the name of the button row, so the content row takes
    // the next one.
    contentRow->setObjectName(QString::fromLatin1(withIcon ? "horizontalLayout_3" : "horizontalLayout_2"));
    contentRow->setSpacing(6);
    m_content = NoticeViewForm::plainLabel(QStringLiteral("labelContent"), QStringLiteral("消息内容"), m_box);
    m_content->setStyleSheet(QStringLiteral("QLabel{font:14px \"微软雅黑\";color:#666666;}"));
    m_content->setScaledContents(true);
    m_content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_content->setWordWrap(true);
    contentRow->addWidget(m_content);

    m_detail = cursorButton(QStringLiteral("pushButtonDetail"), detail.text, m_box);
    m_detail->setStyleSheet(detail.styleSheet);
    m_detail->setMinimumSize(detail.minimum);
    m_detail->setMaximumSize(detail.maximum);

    if (withIcon) {
        auto *iconColumn = new QVBoxLayout;
        iconColumn->setObjectName(QStringLiteral("verticalLayout"));
        iconColumn->setSpacing(0);
        m_icon = new KXAvatar(m_box);
        m_icon->setObjectName(QStringLiteral("labelIcon"));
        m_icon->setFixedSize(42, 42);
        m_icon->setAlignment(Qt::AlignCenter);
        iconColumn->addWidget(m_icon);
        iconColumn->addItem(new QSpacerItem(20, 13, QSizePolicy::Minimum, QSizePolicy::Expanding));
        // The icon column spans both grid rows, beside the title and the content, and its
        // expanding spacer holds the icon at the top.
        grid->addLayout(iconColumn, 0, 0, 2, 1);
        grid->addLayout(titleRow, 0, 1);

        auto *buttonColumn = new QVBoxLayout;
        buttonColumn->setObjectName(QStringLiteral("verticalLayout_2"));
        buttonColumn->setSpacing(0);
        m_buttonRow = new QHBoxLayout;
        m_buttonRow->setObjectName(QStringLiteral("horizontalLayout_2"));
        m_buttonRow->setSpacing(2);
        m_more = cursorButton(QStringLiteral("pushButtonMore"), QStringLiteral("更多>"), m_box);
        m_more->setCheckable(true);
        m_more->setMaximumSize(45, 20);
        m_more->setStyleSheet(QLatin1String(kLinkStyle));
        m_buttonRow->addWidget(m_more);
        m_buttonRow->addWidget(m_detail);
        buttonColumn->addLayout(m_buttonRow);
        buttonColumn->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
        contentRow->addLayout(buttonColumn);
        grid->addLayout(contentRow, 1, 1);
    } else {
        contentRow->addWidget(m_detail);
        grid->addLayout(titleRow, 0, 0);
        grid->addLayout(contentRow, 1, 0);
    }

    // The close button waits for the mouse to enter the card, and the detail and more buttons wait
    // for their setters.
    m_close->hide();
    m_detail->hide();
    if (m_more)
        m_more->hide();
    connect(m_detail, &QPushButton::clicked, this, &NoticeCardBase::OnButtonDetailClicked);
    connect(m_close, &QPushButton::clicked, this, &NoticeCardBase::OnPushButtonCloseClicked);
}

NoticeCardBase::~NoticeCardBase() = default;

void NoticeCardBase::enterEvent(QEvent *event)
{
    // The time gives way to the close button, so the title row needn't hold both at once.
    m_time->hide();
    m_close->show();
    m_box->setStyleSheet(QLatin1String(NoticeCardBaseLocal::kHoverBoxStyle));
    QWidget::enterEvent(event);
}

void NoticeCardBase::leaveEvent(QEvent *event)
{
    m_time->show();
    m_close->hide();
    m_box->setStyleSheet(QLatin1String(NoticeCardBaseLocal::kBoxStyle));
    QWidget::leaveEvent(event);
}

void NoticeCardBase::setLabelTexts(const QString &content)
{
    // The last five characters of the formatted time are the clock, such as "14:07". An invalid
    // createTime formats to an empty string and leaves the label blank.
    m_time->setText(m_notice.createTime.toString(QStringLiteral("yyyy-MM-dd hh:mm")).right(5));
    if (m_icon) {
        // mid(4) drops the first four characters: "abcdX9" becomes "X9", and a name of four or
        // fewer becomes empty.
        m_icon->setAvatar(2, {m_notice.icon.mid(4)});
        m_icon->setAvatarSize(42, 3);
    }
    m_title->setText(m_notice.title);
    m_content->setText(content);
    if (m_icon) {
        // Sizes are settled from the inside out once the text is set: the label, then the box
        // around it, then the card. The plain form skips this, its height being fixed.
        m_content->adjustSize();
        m_box->adjustSize();
        adjustSize();
    }
}

void NoticeCardBase::setMoreVisible(bool visible)
{
    if (m_more)
        m_more->setVisible(visible);
}

void NoticeCardBase::setDetailVisible(bool visible)
{
    m_detail->setVisible(visible);
}

void NoticeCardBase::OnButtonDetailClicked()
{
    openNoticeDetail(m_notice, nullptr);
}

void NoticeCardBase::OnPushButtonCloseClicked()
{
    // close() hides the card, and deletes it later only if it is set to delete on close. The emit
    // stays last because a connected slot may dispose of the card, after which no member can be
    // touched.
    close();
    emit sgClose(this, m_notice.seq);
}
