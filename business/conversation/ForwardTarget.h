#pragma once

#include <QMetaType>
#include <QString>

// One chosen target of a forward or a new group chat.
struct ForwardTarget
{
    enum Kind { User = 0, GroupUser = 1, Room = 2 };

    int kind = User;
    int flags = 0;  // not set by the user-selection page
    int grpId = 0;  // the business group, for GroupUser
    QString buId;   // the user, for User and GroupUser
    QString roomId; // the chat room, for Room

    bool operator==(const ForwardTarget &other) const
    {
        return kind == other.kind && flags == other.flags && grpId == other.grpId && buId == other.buId
            && roomId == other.roomId;
    }
};

Q_DECLARE_METATYPE(ForwardTarget)
