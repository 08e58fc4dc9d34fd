#pragma once

#include <QString>
#include <QWidget>

class KXAvatar;
class QLabel;
class QPushButton;

// One member's row in the room's member panel: avatar, name (marked for an
// owner), phone, and while the mouse is over it a chat button (any member
// but oneself) and a remove button (shown to owners, for members who are
// neither owners nor oneself).
class ChatRoomItemWidget : public QWidget
{
    Q_OBJECT
public:
    ChatRoomItemWidget(const QString &sessionId, const QString &buId, bool isOwner, QWidget *parent = nullptr);

    QString memberId() const { return m_buId; }
    bool isOwner() const { return m_isOwner; }
    QString nameText() const;
    QPushButton *chatButton() const { return m_chatButton; }
    QPushButton *removeButton() const { return m_removeButton; }

signals:
    void sgDelete(const QString &buId);

public slots:
    void UpdateUI(const QString &buID);
    void onChatClicked();
    void onDelClicked();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    KXAvatar *m_avatar = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_phoneLabel = nullptr;
    QPushButton *m_chatButton = nullptr;
    QPushButton *m_removeButton = nullptr;
    QString m_buId;
    bool m_isOwner = false;
    QString m_sessionId;
};
