#pragma once

// The client's own event codes, posted by windows and pages through the
// shell's event receiver beside the platform's numbered events. The main
// window handles most of them; other listeners of the same signal handle the
// rest. The one list of these numbers: the chat layer's names for them
// (IChatShell) and the pages' own names stand for these values.
enum UIEventType : unsigned {
    UIEventOpenSession = 1001,       // event id: the session to show
    UIEventActivateMain = 1002,
    UIEventUnreadCount = 1004,       // info: the unread total
    UIEventNoticesRead = 1005,
    UIEventRunToolsScript = 1006,    // info: a script for the tools page
    UIEventRunMineScript = 1007,     // info: a script for the "mine" page
    UIEventNewFriends = 1008,
    UIEventFriendRequests = 1009,
    UIEventTagManagement = 1010,
    UIEventRefreshFriends = 1012,
    UIEventMessageRead = 1013,       // event id: session, info: message id
    UIEventServiceOrganChanged = 1014, // the conversation list reloads its service organisation
    UIEventRefreshOfflineCustomers = 1015,
    UIEventOfflineCustomers = 1016,
    UIEventShortcut = 1017,          // option: modifier bits, info: key code
    UIEventLogout = 1018,            // info: non-zero to tell the server
    UIEventHelp = 1019,              // option: operation type, info: model id
    UIEventAvatarChanged = 1020,     // info: the own avatar's local file
    UIEventMinePersonage = 1022,
    UIEventJumpToUpdate = 1023,
    UIEventDocumentPage = 1024,      // info: the page number
    UIEventIntegral = 1025,
    UIEventWorkStatus = 1027,
};
