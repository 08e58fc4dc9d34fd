#pragma once

#include <QString>

// Ids of the conversations the client makes. Rooms are room addresses
// (name + "@muc." + the IM base domain).

// A new room id of the kind (SessionBusiType): 2 "tev_0_", 3 "tev_1_",
// 4 "tev_3_" + groupId + "_", any other kind no prefix. Asks the IM account
// for a unique name; otherwise makes one up (pausing 150 ms).
QString buildSessionId(int kind, const QString &groupId);
// The one-to-one id of two users of two organisations; empty when either
// user cannot be resolved. The same for either order of the users.
QString buildOrganSessionId(const QString &buidA, const QString &buidB);
// The same inside a business group.
QString buildUnionSessionId(const QString &groupId, const QString &buidA, const QString &buidB);
// The pure rule behind the two above (organisation and database ids).
QString organSessionIdOf(int orgA, int orgB, int userA, int userB);
QString unionSessionIdOf(const QString &groupId, int orgA, int orgB, int userA, int userB);
