#pragma once

#include "business/cef3/KXBrowserFrame.h"
#include "business/conversation/ForwardTarget.h"

#include <QList>
#include <QStringList>

// The frame of the member-choosing dialog: loads the user-picking page and
// keeps the page's answer (users, groups' users, rooms and a title). Each
// answer replaces the previous one and ends with closeBrowser(), on which the
// dialog reads the results.
class UserSelectBrowser : public KXBrowserFrame
{
    Q_OBJECT
public:
    explicit UserSelectBrowser(QWidget *parent = nullptr);

    void loadPage(const QString &defaultTitle, int type, int grpId);
    // The address loadPage loads.
    static QString pageAddress(const QString &defaultTitle, int type, int grpId);

    QStringList getSelectedUsers() const { return m_selectedUsers; }
    QList<ForwardTarget> getSelectedTargets() const { return m_selectedTargets; }
    QString getTitle() const { return m_title; }

protected:
    void onJsMessage(const QString &type, const QVariantMap &params) override;

private:
    QStringList m_selectedUsers;
    QList<ForwardTarget> m_selectedTargets;
    QString m_title;
};
