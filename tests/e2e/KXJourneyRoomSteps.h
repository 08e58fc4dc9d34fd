#pragma once

#include "tests/e2e/KXJourneyProbe.h"

#include <QString>

// The journey's steps on a room's members and on leaving it, through the
// room's member panel as a user works it:
// - add-member: 添加, the person's box on the choose-people page and 确定;
//   done once the panel lists the person and its count grew by one;
// - leave-room: 退出主题群 and 确定 on its question; done once the
//   conversation is closed or turned read-only (no input box to write in);
// - send-after-leave: where the left room can still be written in, a text
//   is sent; the step fails when the client delivers it, and is done once
//   the client refused it (the message failed, or none was made).
//
// Threads: GUI thread.
class KXJourneyRoomSteps
{
public:
    KXJourneyRoomSteps() = delete;

    static KXJourneyProbe::Step addMember(const QString &room, const QString &userId, const QString &name);
    static KXJourneyProbe::Step leave(const QString &room);
    static KXJourneyProbe::Step sendAfterLeave(const QString &room, const QString &text);
};
