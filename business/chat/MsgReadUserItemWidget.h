#pragma once

#include <QWidget>

class KXAvatar;
class QLabel;

// A member row of the read and unread members window: avatar and nick name,
// refreshed when the client reports that this member's data changed.
class MsgReadUserItemWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MsgReadUserItemWidget(const QString &userId, QWidget *parent = nullptr);

    QString userId() const { return m_userId; }
    QString nick() const;

public slots:
    void UpdateUI(const QString &userId);

private:
    QString m_userId;
    KXAvatar *m_avatar = nullptr;
    QLabel *m_nameLabel = nullptr;
};
