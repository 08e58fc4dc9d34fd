/*
 * Lays out one conversation row and fills it from the list's item data. updateContent sets the
 * avatar and the texts, while a paint renews the texts only, so a changed avatar needs
 * updateContent. Texts are elided to the labels' current widths, so a paint after a resize fits
 * them anew. The badge and the mask lie outside the layouts and are placed by hand. Without a
 * list, an item or its data, the texts stay as they were last set.
 */
#include "business/chat/ChatListItemWidget.h"

#include "business/chat/CListItemWidgetData.h"
#include "business/context/ContextService.h"
#include "business/conversation/ChatSession.h"
#include "business/widgets/KXAvatar.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXConfiger.h"
#include "ui/CKXList.h"
#include "ui/CKXListItem.h"
#include "ui/IListItemWidgetData.h"
#include "ui/KXUiUtils.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

QLabel *makeLabel(QWidget *parent, const char *name, const char *style)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QLatin1String(style));
    return label;
}

} // namespace

ChatListItemWidget::ChatListItemWidget(QWidget *parent)
    : CKXContentWidget(parent)
{
    auto *outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget(this);
    outer->addWidget(body, 0, 0);
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);

    m_avatar = new KXAvatar(body);
    m_avatar->setFixedSize(40, 40);
    m_title = makeLabel(body, "title", "QLabel{color:#222222;font:13px;}");
    m_title->setWordWrap(true);
    m_time = makeLabel(body, "time", "QLabel{color:#999999;font:12px;max-width:35px;}");
    m_time->setAlignment(Qt::AlignCenter);
    m_lastMessage = makeLabel(body, "lastMessage", "QLabel{color:#999999;font:12px;}");
    m_unionName = makeLabel(body, "unionName",
                            "QLabel{color:#FF8E45;border:1px solid #FF8E45;border-radius:3px;"
                            "background-color:#FFF5EB;font:12px;}");
    m_unionName->setFixedHeight(18);
    m_unionName->setAlignment(Qt::AlignCenter);
    m_unionName->hide();
    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("badge"));
    m_badge->setAlignment(Qt::AlignCenter);
    // Half the badge's size as radius turns the square into a circle: 18 gives 9px.
    m_badge->setStyleSheet(QStringLiteral("QLabel{color:#ffffff;font:10px;border:0px;background-color:#ff6101;"
                                          "border-radius:%1px;}")
                                   .arg(m_badgeSize / 2));
    m_badge->hide();

    grid->addWidget(m_avatar, 0, 0, 2, 1);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(5);
    top->addWidget(m_title);
    top->addWidget(m_time);
    grid->addLayout(top, 0, 1);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(5);
    bottom->addWidget(m_lastMessage);
    bottom->addWidget(m_unionName);
    grid->addLayout(bottom, 1, 1);

    m_mask = makeLabel(this, "mask", "background-color:rgba(220,220,220,150)");
    m_mask->hide();
}

void ChatListItemWidget::updateContent()
{
    if (m_item)
        setAvatarBySession(m_item->getSessionID());
    updateTexts();
}

void ChatListItemWidget::setMaskVisible(bool visible)
{
    m_mask->setVisible(visible);
    // A tint behind the row's content: over it, the grey would wash out the
    // texts of a pinned row.
    if (visible)
        m_mask->lower();
}

QPixmap ChatListItemWidget::grabAvatar()
{
    return m_avatar->grab();
}

void ChatListItemWidget::paintEvent(QPaintEvent *event)
{
    updateTexts();
    CKXContentWidget::paintEvent(event);
}

void ChatListItemWidget::resizeEvent(QResizeEvent *event)
{
    CKXContentWidget::resizeEvent(event);
    m_mask->setGeometry(rect());
}

void ChatListItemWidget::updateTexts()
{
    if (!m_list || !m_item)
        return;
    IListItemWidgetData *data = m_list->getItemData();
    if (!data)
        return;
    setUnreadCount(data->getUnreadCount(m_item));

    const QString title = data->getTitle(m_item);
    // The title wraps, so it is cut to roughly what two lines hold: a label 120 wide allows 240.
    const QString shownTitle = GetElidedText(title, m_title->font(), m_title->width() * 2);
    SetPlainText(m_title, shownTitle);
    // Rows are pooled: a title shown whole clears the tip another row left.
    m_title->setToolTip(shownTitle.endsWith(QChar(0x2026)) ? PlainToolTip(title) : QString());

    QString last = data->getLastMessage(m_item);
    // Line breaks would make the summary taller than its one line. They go without a space in
    // their place, so "a", a break and "b" read "ab".
    last.remove(QLatin1Char('\r'));
    last.remove(QLatin1Char('\n'));
    // The tip is made from the text before it is cut to the label's width below.
    m_lastMessage->setToolTip(PlainToolTip(GetBreakText(last, 30)));
    SetPlainText(m_lastMessage, GetElidedText(last, m_lastMessage->font(), m_lastMessage->width()));

    m_time->setText(data->getTime(m_item));
    // With a single group configured, the union label is not touched and stays hidden, as the
    // constructor left it.
    if (KXConfiger::instance()->getSingleGroup().isEmpty())
        setUnionName(data->getUnionName(m_item));
}

void ChatListItemWidget::setUnreadCount(int count)
{
    // The avatar's geometry is relative to its parent, the badge's to the row, hence the shift by
    // the parent's position. With the avatar at (8, 10) and 40 wide, right() is 47, so the 18-wide
    // badge starts at 48 - 9 = 39, centred on the avatar's right edge, and its top is 10 - 4 = 6.
    const QRect avatar = m_avatar->geometry().translated(m_avatar->parentWidget()->pos());
    m_badge->setGeometry(avatar.right() + 1 - m_badgeSize / 2, avatar.top() - m_badgeSize / 4, m_badgeSize,
                         m_badgeSize);
    if (count > 0) {
        m_badge->setText(QString::number(count));
        m_badge->show();
        m_badge->raise();
    } else {
        m_badge->hide();
    }
}

void ChatListItemWidget::setUnionName(const QString &text)
{
    if (text.isEmpty()) {
        m_unionName->hide();
        return;
    }
    SetPlainText(m_unionName, text);
    // The limit follows the text's width, with 10 to spare around it, so the frame fits the name
    // instead of stretching with the row.
    m_unionName->setMaximumWidth(QFontMetrics(m_unionName->font()).horizontalAdvance(text) + 10);
    m_unionName->show();
}

void ChatListItemWidget::setAvatarBySession(const QString &sessionId)
{
    ChatSession *session = ChatSession::getSession(sessionId);
    // An unknown session leaves the avatar as it was.
    if (!m_avatar || !session)
        return;
    if (session->busiType() == SessionPush) {
        m_avatar->setAvatar(0, {CListItemWidgetData::pushAvatar(session->subType())});
        return;
    }
    m_avatar->setAvatar(1, avatarUsers(sessionId));
}

QStringList ChatListItemWidget::avatarUsers(const QString &sessionId)
{
    ChatSession *session = ChatSession::getSession(sessionId);
    if (!session)
        return {};
    QStringList ids;
    switch (session->busiType()) {
    case SessionOrgan:
    case SessionUnion: {
        // A user who is among the session's admins gets the avatar of its buid; anyone else, or an
        // own user not known yet, gets those of the admins.
        const KXUser *self = contextService()->GetMySelf();
        if (self && session->admins().contains(self->getID()))
            ids << session->buid();
        else
            ids = session->admins();
        break;
    }
    case SessionRoom:
    case SessionGroupRoom:
        // At most two ids, admins first; members fill up only when fewer than two admins were
        // found. With admin a and members a, b, c the result is a, b: contains() keeps a from
        // appearing twice.
        for (const QString &admin : session->admins()) {
            if (ids.size() == 2)
                break;
            ids << admin;
        }
        if (ids.size() <= 1) {
            for (const QString &member : session->members()) {
                if (ids.size() == 2)
                    break;
                if (!ids.contains(member))
                    ids << member;
            }
        }
        break;
    case SessionService:
    case SessionGroupService:
        ids << session->buid();
        break;
    default:
        break;
    }
    return ids;
}
