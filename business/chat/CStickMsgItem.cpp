/*
 * Builds a flat, clickable row from an avatar, a name, a role icon and an unread dot, with a phone
 * button on the service row. The row type decides what each part shows, and refresh() reads the
 * changeable parts again from DataContext. Clicks leave as signals that carry the type, so one
 * receiver can serve both rows.
 */
#include "business/chat/CStickMsgItem.h"

#include "business/context/DataContext.h"
#include "ui/KXUiUtils.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int kAvatarSize = 30;
constexpr int kNameWidth = 140;
constexpr int kServiceRow = 4;
constexpr int kStickOrganRow = 5;

} // namespace

CStickMsgItem::CStickMsgItem(int type, QWidget *parent)
    : QPushButton(parent)
    , m_type(type)
{
    setFixedHeight(42);
    setFlat(true);
    setStyleSheet(QStringLiteral("QPushButton{background-color:transparent;border:0px;}"
                                 "QPushButton:pressed{background-color:#C6E3F8;}"));
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(5);
    layout->setContentsMargins(8, 6, 4, 4);
    // These three calls create their labels on first use, so they must come before the addWidget()
    // calls below, which would otherwise get null pointers.
    updateAvatar();
    updateName();
    updateRoleIcon();
    layout->addWidget(m_avatar);
    layout->addWidget(m_name);
    layout->addWidget(m_roleIcon);
    if (m_type == kServiceRow) {
        layout->addStretch();
        m_phoneButton = new QCheckBox(this);
        m_phoneButton->setFixedSize(30, 30);
        m_phoneButton->setCursor(Qt::PointingHandCursor);
        m_phoneButton->setStyleSheet(
                QStringLiteral("QCheckBox{spacing:0px;padding:0px;border:0px;}"
                               "QCheckBox::indicator{width:30px;height:30px;"
                               "image:url(:/Resources/msgpage/servicePhone.png);}"));
        connect(m_phoneButton, &QCheckBox::clicked, this, &CStickMsgItem::OnPhoneClick);
        layout->addWidget(m_phoneButton);
    }
    m_dot = new QLabel(this);
    // The dot is not in the layout but placed by hand. The avatar spans x 8 to 38 (left margin 8,
    // width 30) and the dot starts at 33, so it overlaps the avatar's right edge.
    m_dot->setGeometry(kAvatarSize + 3, 3, 10, 10);
    m_dot->setAlignment(Qt::AlignCenter);
    m_dot->setStyleSheet(QStringLiteral(".QLabel{color:#ffffff;font:11px;border:0px;background-color:#ff6101;"
                                        "border-radius:5px;}"));
    m_dot->raise();
    m_dot->hide();
    connect(this, &QPushButton::clicked, this, &CStickMsgItem::OnItemClick);
}

void CStickMsgItem::setUnreadDot(int count)
{
    // The count only decides whether the dot is visible; the number itself is not shown.
    m_dot->setVisible(count > 0);
}

bool CStickMsgItem::isUnreadDotShown() const
{
    // isHidden() tells whether the dot itself was hidden. isVisible() would also be false while
    // the row or its window is not on screen.
    return !m_dot->isHidden();
}

void CStickMsgItem::refresh()
{
    updateAvatar();
    updateName();
    updateRoleIcon();
}

void CStickMsgItem::OnItemClick()
{
    // Hidden before the signal goes out, so a receiver that calls setUnreadDot() has the last
    // word.
    m_dot->hide();
    emit sgItemClicked(m_type);
}

void CStickMsgItem::OnPhoneClick(bool)
{
    // The middle of the button's lower edge, (15, 30) for the 30 by 30 button, sent in screen
    // coordinates. The button exists only on the service row, so this slot must not be called on
    // another one.
    const QPoint bottomMiddle(m_phoneButton->width() / 2, m_phoneButton->height());
    emit sgItemPhoneClicked(m_type, m_phoneButton->mapToGlobal(bottomMiddle));
}

void CStickMsgItem::updateAvatar()
{
    if (!m_avatar) {
        m_avatar = new QLabel(this);
        m_avatar->setFixedSize(kAvatarSize, kAvatarSize);
    }
    const QString path = m_type == kStickOrganRow ? QStringLiteral(":Resources/msgpage/head.png")
                                                  : QStringLiteral(":Resources/msgpage/serviceHead.png");
    m_avatar->setPixmap(QPixmap::fromImage(GetRoundedRectImage(QImage(path), kAvatarSize, kAvatarSize, 2, 2)));
}

void CStickMsgItem::updateName()
{
    if (!m_name)
        m_name = new QLabel(this);
    const QString text = m_type == kStickOrganRow ? DataContext::getStickOrgan().organ.organAbbr
                                                  : QStringLiteral("客服");
    // The label may show a shortened name, so the tooltip carries the full one.
    SetPlainText(m_name, GetElidedText(text, m_name->font(), kNameWidth));
    m_name->setToolTip(PlainToolTip(text));
}

void CStickMsgItem::updateRoleIcon()
{
    if (!m_roleIcon) {
        m_roleIcon = new QLabel(this);
        m_roleIcon->setFixedSize(40, 18);
    }
    const QString path = DataContext::getStickOrgan().role == 0
            ? QStringLiteral(":Resources/msgpage/purchasingagent.png")
            : QStringLiteral(":Resources/friendpage/maintainer.png");
    m_roleIcon->setPixmap(QPixmap(path));
    // The picture is chosen for either row, but only the organisation row shows it; a hidden label
    // takes no room in the layout.
    m_roleIcon->setVisible(m_type == kStickOrganRow);
}
