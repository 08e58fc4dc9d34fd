#pragma once

#include "ui/CKXContentWidget.h"

#include <QPixmap>

class KXAvatar;
class QLabel;

// The widget of one conversation row: avatar, title, time, last-message
// summary, union name and unread badge. Its texts come from the list's
// item-data object on every paint, so a pooled widget shows whatever row it
// is bound to. The child labels carry object names ("title", "time",
// "lastMessage", "unionName", "badge", "mask").
class ChatListItemWidget : public CKXContentWidget
{
    Q_OBJECT
public:
    explicit ChatListItemWidget(QWidget *parent = nullptr);

    void updateContent() override;
    void setMaskVisible(bool visible);
    QPixmap grabAvatar();
    QSize sizeHint() const override { return QSize(260, 60); }

    // The user ids whose avatars a session's row shows (empty for a kind
    // that shows none).
    static QStringList avatarUsers(const QString &sessionId);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateTexts();
    void setUnreadCount(int count);
    void setUnionName(const QString &text);
    void setAvatarBySession(const QString &sessionId);

    KXAvatar *m_avatar = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_time = nullptr;
    QLabel *m_lastMessage = nullptr;
    QLabel *m_unionName = nullptr;
    QLabel *m_badge = nullptr;
    QLabel *m_mask = nullptr;
    int m_badgeSize = 18;
};
