#pragma once

#include <functional>

struct PushMessage;
class BusiGroupMsgItemWidget;
class QObject;

// The actions of a business-group notice: a member agreement to accept, an
// invitation to join, a new announcement, or a page of the group. They ask
// the back end in the background and go on on the GUI thread with its
// answer, where they run modal dialogs (nested event loops); while one
// request of a notice is on its way, the same request of that notice is not
// sent again (a double click answers once).
// What they record lasts on the notice's stored message ("Handled" once the
// server accepted an agreement or a join, "Readed" once an announcement's
// text was shown), saved at once; a notice without a stored message works
// without the marks. A refused or unanswered agreement or join changes
// nothing, so the user can try again, and is told once by the action.
//
// Threads: GUI thread.

// The detail action of a notice of type 200. card, when given, shows the
// accepted state after an invitation accepted here.
void openBusinessGroupNotice(const PushMessage &notice, BusiGroupMsgItemWidget *card);

// Accepts the invitation of the notice with the role (1 or 2) and tells the
// user the outcome; with agreementFirst the group's agreement is accepted
// before, and the join is not sent when the server did not take it. done,
// when given, gets true once the server accepted the join and false when it
// did not, while asker lives (the window that asked; none: the
// application). A failure told once asker no longer shows names the group.
// Returns at once; false, and nothing done (done is not called), while the
// same notice's join is on its way.
bool joinBusinessGroup(const PushMessage &notice, int role, const std::function<void(bool joined)> &done = {},
                       bool agreementFirst = false, QObject *asker = nullptr);
