#pragma once

#include <QtGlobal>

// The numbers of the platform events, as they travel in
// IContextService::Notify and the KXEvent signal (uint type). The values are
// fixed: receivers compare against them and they are written to the log.
// An unscoped enum inside a namespace, so a value reads
// KXPlatformEvent::LoginSucceeded and still passes where a uint is expected.
namespace KXPlatformEvent {

enum Type : uint {
    LoginSucceeded = 1,
    LoginFailed = 2,
    ConfigLoaded = 3,
    ConfigFailed = 4,
    BusiDataLoaded = 5,
    BusiDataFailed = 6,
    ImConnected = 7,        // first connection of the IM account
    ImReconnected = 8,      // every later connection
    ImDisconnected = 9,
    ImLoggedInElsewhere = 10, // stream conflict: no reconnection follows
    UsersBatchLoaded = 11,
    UserAdded = 12,         // also: an object joined a defined list
    UserRemoved = 13,       // also: an object left a defined list
    UserUpdated = 14,
    UserPresenceChanged = 15,
    MessageAdded = 16,
    MessageUpdated = 17,
    SessionAdded = 18,
    SessionNameChanged = 19,
    SessionMembersChanged = 20,
    SessionDataChanged = 21,
    UnionUpdated = 22,
    NoticeAdded = 23,
    NoticeUpdated = 24,
    SessionDeleted = 25,
    RoomError = 26,
};

// The option number of a RoomError event: what the room refused.
enum RoomErrorReason : uint {
    RoomNotMember = 3,     // the user's presence or messages: the room does not take the user
    RoomRefusedChange = 4, // a change of the room (its members): the user is still in it
};

} // namespace KXPlatformEvent
