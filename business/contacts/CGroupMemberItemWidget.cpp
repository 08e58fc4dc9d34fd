/*
 * Builds one row of a contact group's member list and turns its clicks into a single signal. The
 * constructor creates the child widgets, fixes their sizes and styles, lays them out from left to
 * right and connects each button to its own slot. The slots decide nothing themselves: each emits
 * sgItemClicked with its code and the row, so the receiver can cast the pointer back and ask the
 * row for organId() and collectId().
 */
#include "business/contacts/CGroupMemberItemWidget.h"

#include "business/widgets/KXAvatar.h"

#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The layout's margins of 5 above and below leave 32 of these pixels, enough for the avatar and
// the name button at 30 each; change them together.
constexpr int kRowHeight = 42;
constexpr int kAvatarSize = 30;

} // namespace

CGroupMemberItemWidget::CGroupMemberItemWidget(const QString &organId, const QString &name, int mode,
                                               int, bool collected, QWidget *)
    : QWidget(nullptr), m_organId(organId), m_mode(mode), m_collected(collected)
{
    setFixedHeight(kRowHeight);

    m_avatar = new KXAvatar(2, QStringList{organId}, this);
    m_avatar->setFixedSize(kAvatarSize, kAvatarSize);
    m_avatar->setAvatarSize(kAvatarSize, 3);

    auto *nameButton = new QPushButton(name, this);
    nameButton->setObjectName(QStringLiteral("btnName"));
    nameButton->setFlat(true);
    nameButton->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;font-size:14px;color:#282828;}"
                                             "QPushButton:hover{color:#20a0ff;text-decoration:underline;}"));
    QFont nameFont = nameButton->font();
    nameFont.setPixelSize(14);
    // The width is measured with a font set to the style sheet's 14 pixels, because the button's
    // own font need not carry that size yet. The two sizes must stay equal, or the name is cut or
    // followed by a gap. A long name is not shortened here.
    nameButton->setFixedSize(QFontMetrics(nameFont).horizontalAdvance(name), 30);
    connect(nameButton, &QPushButton::clicked, this, &CGroupMemberItemWidget::on_btnName_clicked);

    auto *tag = new QLabel(this);
    tag->setObjectName(QStringLiteral("labelAccountType"));
    tag->setFixedSize(40, 20);
    tag->setAlignment(Qt::AlignCenter);
    if (mode == 0) {
        tag->setText(QStringLiteral("企业"));
        tag->setStyleSheet(
                QStringLiteral("QLabel{font:14px;color:#20a0ff;border:1px solid #20a0ff;background-color:#EFFAFE;}"));
    } else {
        tag->setText(QStringLiteral("个人"));
        tag->setStyleSheet(
                QStringLiteral("QLabel{font:14px;color:#84c776;border:1px solid #d4eec7;background-color:#f0f9eb;}"));
    }

    auto *chatButton = new QPushButton(this);
    chatButton->setObjectName(QStringLiteral("btnChat"));
    chatButton->setFixedSize(20, 20);
    chatButton->setCursor(Qt::PointingHandCursor);
    chatButton->setStyleSheet(
            QStringLiteral("QPushButton{border:none;border-image:url(:/Resources/friendpage/operator/sendmsg1.png);}"
                           "QPushButton:hover{border-image:url(:/Resources/friendpage/operator/sendmsg2.png);}"));
    connect(chatButton, &QPushButton::clicked, this, &CGroupMemberItemWidget::on_btnChat_clicked);

    m_chooseUserButton = new QPushButton(collected ? QStringLiteral("取消收藏") : QStringLiteral("选择员工"), this);
    m_chooseUserButton->setObjectName(QStringLiteral("btnChooseUser"));
    m_chooseUserButton->setFlat(true);
    m_chooseUserButton->setCursor(Qt::PointingHandCursor);
    m_chooseUserButton->setFixedWidth(70);
    m_chooseUserButton->setStyleSheet(
            QStringLiteral("QPushButton{border:none;background:transparent;font-size:14px;color:#20a0ff;margin-right:10px;}"
                           "QPushButton:hover,QPushButton:pressed{color:#2087d3;}"));
    m_chooseUserButton->hide();
    connect(m_chooseUserButton, &QPushButton::clicked, this, &CGroupMemberItemWidget::on_btnChooseUser_clicked);

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(8);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(m_avatar);
    layout->addWidget(nameButton);
    layout->addWidget(tag);
    layout->addWidget(chatButton);
    // The stretch takes the spare width, which keeps the third button at the right edge and the
    // rest together on the left.
    layout->addStretch();
    layout->addWidget(m_chooseUserButton);
}

void CGroupMemberItemWidget::on_btnChat_clicked()
{
    emit sgItemClicked(1, this);
}

void CGroupMemberItemWidget::on_btnChooseUser_clicked()
{
    emit sgItemClicked(2, this);
}

void CGroupMemberItemWidget::on_btnName_clicked()
{
    emit sgItemClicked(3, this);
}
