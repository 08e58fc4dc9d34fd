#pragma once

struct PushMessage;
class BusiGroupMsgItemWidget;

// The actions of a business-group notice: a member agreement to accept, an
// invitation to join, a new announcement, or a page of the group. They ask
// the back end synchronously and run modal dialogs (nested event loops).
// What they record lasts on the notice's stored message ("Handled" once the
// server accepted an agreement or a join, "Readed" once an announcement's
// text was shown), saved at once; a notice without a stored message works
// without the marks. A failed reply changes nothing, so the user can try
// again (the reply report tells the user why).
//
// Threads: GUI thread.

// The detail action of a notice of type 200. card, when given, shows the
// accepted state after an invitation accepted here.
void openBusinessGroupNotice(const PushMessage &notice, BusiGroupMsgItemWidget *card);

// Accepts the invitation of the notice with the role (1 or 2) and tells the
// user the outcome; true when the server accepted it.
bool joinBusinessGroup(const PushMessage &notice, int role);
