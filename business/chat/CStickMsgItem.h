#pragma once

#include <QPoint>
#include <QPushButton>

class QCheckBox;
class QLabel;

// The row widget of the two fixed rows of the conversation list: type 4 the
// customer-service row (with a phone button), type 5 the sticked
// organisation (its abbreviation and role icon, read from the data context).
class CStickMsgItem : public QPushButton
{
    Q_OBJECT
public:
    explicit CStickMsgItem(int type, QWidget *parent = nullptr);

    int type() const { return m_type; }
    void setUnreadDot(int count); // hidden for 0 or less
    bool isUnreadDotShown() const;
    void refresh(); // after the sticked organisation changed

signals:
    void sgItemClicked(int type);
    void sgItemPhoneClicked(int type, QPoint pos);

public slots:
    void OnItemClick();
    void OnPhoneClick(bool checked);

private:
    void updateAvatar();
    void updateName();
    void updateRoleIcon();

    int m_type;
    QLabel *m_dot = nullptr;
    QLabel *m_avatar = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_roleIcon = nullptr;
    QCheckBox *m_phoneButton = nullptr;
};
