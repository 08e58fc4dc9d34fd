/*
 * Shows one room member as a row and refreshes it when the shared update signal names that member.
 * The constructor builds the row and fills it through UpdateUI, the same path later updates take.
 * Hovering decides which buttons appear, using the session's current administrators. A chat click
 * opens the conversation directly, whereas a remove click only emits a signal and leaves the
 * decision to the listener.
 */
#include "business/chat/ChatRoomItemWidget.h"

#include "business/context/ContextService.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/SessionOperations.h"
#include "business/hubs/EventUpdateUI.h"
#include "business/widgets/KXAvatar.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "ui/KXUiUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace ChatRoomItemWidgetLocal {

// Empty when the context has no own user.
QString ownId()
{
    KXUser *self = contextService()->GetMySelf();
    return self ? self->getID() : QString();
}

// Returns a hidden button owned by the parent. The two-argument arg() fills both places in one
// pass, so a path containing a percent sign would not be taken for a placeholder.
QPushButton *iconButton(const QString &normal, const QString &active, const QString &tip, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFixedSize(20, 20);
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{border:0px;border-image:url(%1);}"
                                         "QPushButton:hover,QPushButton:pressed{border-image:url(%2);}")
                              .arg(normal, active));
    // An explicit hide keeps the button hidden when the row itself is shown later; only enterEvent
    // brings it up.
    button->hide();
    return button;
}

} // namespace ChatRoomItemWidgetLocal

ChatRoomItemWidget::ChatRoomItemWidget(const QString &sessionId, const QString &buId, bool isOwner, QWidget *parent)
    : QWidget(parent)
    , m_buId(buId)
    , m_isOwner(isOwner)
    , m_sessionId(sessionId)
{
    using ChatRoomItemWidgetLocal::iconButton;
    setFixedHeight(36);
    m_avatar = new KXAvatar(1, QStringList{buId}, this);
    m_avatar->setFixedSize(30, 30);
    m_avatar->setAvatarSize(30, 3);
    m_avatar->setCursor(Qt::PointingHandCursor);

    // Nicks and phones are the users' own words: never read as markup.
    m_nameLabel = new QLabel(this);
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_phoneLabel = new QLabel(this);
    m_phoneLabel->setTextFormat(Qt::PlainText);
    auto *labels = new QVBoxLayout;
    labels->setContentsMargins(5, 3, 5, 3);
    labels->setSpacing(0);
    labels->addWidget(m_nameLabel);
    labels->addWidget(m_phoneLabel);

    m_chatButton = iconButton(QStringLiteral(":/Resources/friendpage/operator/sendmsg1.png"),
                              QStringLiteral(":/Resources/friendpage/operator/sendmsg2.png"),
                              QStringLiteral("与该成员聊天"), this);
    m_removeButton = iconButton(QStringLiteral(":/Resources/msgpage/delete.png"),
                                QStringLiteral(":/Resources/msgpage/delete_on.png"), QStringLiteral("移出该成员"), this);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(5, 3, 5, 3);
    row->setSpacing(0);
    row->addWidget(m_avatar);
    row->addLayout(labels);
    row->addWidget(m_chatButton);
    row->addStretch();
    row->addWidget(m_removeButton);

    // Fills the row at once and needs the avatar and both labels, so it comes after their
    // creation.
    UpdateUI(m_buId);
    connect(m_avatar, &KXAvatar::clicked, this, &ChatRoomItemWidget::onChatClicked);
    connect(m_chatButton, &QPushButton::clicked, this, &ChatRoomItemWidget::onChatClicked);
    connect(m_removeButton, &QPushButton::clicked, this, &ChatRoomItemWidget::onDelClicked);
    // The signal is shared by all rows and carries a user id, which UpdateUI compares with its
    // own.
    connect(EventUpdateUI::instance(), &EventUpdateUI::UpdateUI, this, &ChatRoomItemWidget::UpdateUI);
}

// Gives the text as displayed, possibly shortened and with the owner mark, not the raw nick.
QString ChatRoomItemWidget::nameText() const
{
    return m_nameLabel->text();
}

void ChatRoomItemWidget::UpdateUI(const QString &buID)
{
    if (buID != m_buId)
        return;
    m_avatar->update();
    // The user may be unknown to the context; nick and phone are then treated as empty.
    KXUser *user = contextService()->GetUser(m_buId);
    const QString nick = user ? user->getNick() : QString();
    const QFont font = m_nameLabel->font();
    // An owner's nick is shortened to 90 instead of 110, which leaves room for the mark. The mark
    // is appended after shortening, so it is never cut off.
    m_nameLabel->setText(m_isOwner ? GetElidedText(nick, font, 90) + QStringLiteral(" (群主)")
                                   : GetElidedText(nick, font, 110));
    SetPlainText(m_phoneLabel, user ? user->getPhone() : QString());
    // Tooltips can be read as rich text, so the nick is escaped first. An empty nick is handled
    // apart, because converting it would give an empty paragraph and not an empty string.
    setToolTip(nick.isEmpty() ? QString() : Qt::convertFromPlainText(nick));
}

// The avatar stays clickable in one's own row, so the check against the own id is needed here as
// well as in enterEvent. If the session is gone, the chat opens with an empty union id.
void ChatRoomItemWidget::onChatClicked()
{
    const QString own = IChatShell::current()->myself().buId;
    if (m_buId == own)
        return;
    ChatSession *session = ChatSession::getSession(m_sessionId);
    openUserChat(m_buId, own, session ? session->unionId() : QString(), true);
}

void ChatRoomItemWidget::onDelClicked()
{
    emit sgDelete(m_buId);
}

void ChatRoomItemWidget::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    const QString own = ChatRoomItemWidgetLocal::ownId();
    if (m_buId == own)
        return;
    m_chatButton->show();
    ChatSession *session = ChatSession::getSession(m_sessionId);
    // Rights are looked up at each hover, so a change of administrators takes effect without
    // rebuilding the row. m_isOwner, in contrast, is fixed when the row is built.
    if (session && session->admins().contains(own) && !m_isOwner)
        m_removeButton->show();
}

void ChatRoomItemWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_chatButton->hide();
    m_removeButton->hide();
}
