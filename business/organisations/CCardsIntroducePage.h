#pragma once

#include "ui/KXShadow.h"

#include <QFrame>

class CLineEditNoFrame;
class KXAvatar;
class QLabel;

// The logged-in user's own business card, popped up over the main window:
// nick, avatar, mobile number and company. initData() shows the data of the
// moment; without a logged-in user the card keeps what it showed.
class CCardsIntroducePage : public QFrame
{
    Q_OBJECT
public:
    explicit CCardsIntroducePage(QWidget *parent = nullptr);

    void initData();

    CLineEditNoFrame *labelNick() const { return m_nick; }
    KXAvatar *labelAvter() const { return m_avatar; }
    QLabel *labelPhoneVal() const { return m_phone; }
    QLabel *labelOrganizationVal() const { return m_organisation; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KXShadow m_shadow;
    QString m_orgName;
    CLineEditNoFrame *m_nick = nullptr;
    KXAvatar *m_avatar = nullptr;
    QLabel *m_phone = nullptr;
    QLabel *m_organisation = nullptr;
};
