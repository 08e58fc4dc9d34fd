#pragma once

#include "business/api/records/BusiGroupAd.h"

#include <QString>

#include <memory>

struct PushMessage;
class QUrl;
class QWidget;

// The business-group dialog of one notice as the notice actions drive it:
// an invitation with its role choice, a member agreement or an announcement.
class IBusiGroupDialog
{
public:
    virtual ~IBusiGroupDialog() = default;
    virtual void setAgreementId(int id) = 0;
    virtual void loadAgreement() = 0;
    // Shows an announcement the notice actions fetched in the background
    // before they made the dialog; the dialog never asks the server for it.
    virtual void showAnnouncement(const BusiGroupAd &announcement) = 0;
    virtual int getSelectedRole() const = 0; // 1 or 2
    // Whether the invitation showed a member agreement beside its OK, so
    // that OK also accepts that agreement.
    virtual bool agreementRowShown() const = 0;
    // Runs the dialog modal; QDialog::Accepted when the user agreed.
    virtual int exec() = 0;
};

// The windows that opening a notice leads to and that other areas own: the
// business-group dialog, the organisation details window, the web dialog of
// a service page and the desktop's browser. The client installs its set
// once the areas exist; the built-in set opens the web dialog and the
// desktop browser itself and has neither of the other two windows (they log
// and do nothing), so tests and early start-up can replace what they need.
//
// Threads: GUI thread.
class INoticeWindows
{
public:
    enum BusiGroupMode : int {
        BusiGroupInvitation = 0,
        BusiGroupAgreement = 1,
        BusiGroupAnnouncement = 2,
    };

    virtual ~INoticeWindows() = default;

    // A dialog for the notice in the mode, with parent as its parent; null
    // when none can be made.
    virtual std::unique_ptr<IBusiGroupDialog> makeBusiGroupDialog(const PushMessage &notice, int mode, bool handled,
                                                                  QWidget *parent);
    // The organisation details window of organId, run modal over parent.
    virtual void showOrganDetails(int organId, QWidget *parent);
    // A non-modal web dialog of at least 1000 x 700 on a page of the service,
    // with the page bridge; returns at once.
    virtual void showServicePage(const QUrl &url);
    // The desktop's own browser, which gets no bridge to the client.
    virtual void openInDesktopBrowser(const QUrl &url);

    // Not owned; null restores the built-in set.
    static void install(INoticeWindows *windows);
    static INoticeWindows *current(); // never null
};
