#pragma once

#include "business/conversation/ForwardTarget.h"
#include "business/widgets/CTRVDialogTemplate.h"

#include <QList>
#include <QStringList>

class UserSelectBrowser;

// Chooses chat members, or the targets of a forward, on the service's
// user-selection page. The opener calls loadPage(), runs exec() and reads
// the results only after Accepted; an answer without anybody chosen comes
// back as Accepted with empty lists. With a default title the page asks for
// a chat title, and a blank one keeps the dialog open.
class SelectUsersDlg : public CTRVDialogTemplate<qss_dialog_universal, 0, 0>
{
    Q_OBJECT
public:
    explicit SelectUsersDlg(QWidget *parent = nullptr);

    void loadPage(int type, int grpId, const QString &defaultTitle);
    void setMembers(const QStringList &members) { m_members = members; }

    QString title() const { return m_title; }
    QStringList selectedUserIds() const { return m_selectedUserIds; }
    QList<ForwardTarget> selectedTargets() const { return m_selectedTargets; }
    UserSelectBrowser *browser() const { return frameSelUsers; }

    // Asks for the targets of a forward from the conversation sessionId;
    // false when the user cancelled or chose nobody.
    static bool chooseForwardTargets(QWidget *parent, const QString &sessionId, QList<ForwardTarget> &targets);

public slots:
    // Takes the page's answer; run whenever the page frame closes.
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    UserSelectBrowser *frameSelUsers = nullptr;
    bool m_titleRequired = false;
    QString m_title;
    QStringList m_members; // kept for the opener; the dialog does not read them
    QStringList m_selectedUserIds;
    QList<ForwardTarget> m_selectedTargets;
};
