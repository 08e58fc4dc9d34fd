#pragma once

#include "tests/e2e/KXJourneyProbe.h"

#include <QString>

class KXMessage;

// The journey's steps on a room's members and on leaving it, through the
// room's member panel as a user works it:
// - add-member: 添加, the person's box on the choose-people page and 确定;
//   done once the panel lists the person and its count grew by one;
// - leave-room: 退出主题群 and 确定 on its question; done once the
//   conversation is closed or turned read-only (no input box to write in);
// - send-after-leave: where the left room can still be written in, a text
//   is sent; the step fails when the client delivers it, and is done once
//   the client refused it (the message failed, or none was made);
// - make-room: 发起主题聊天 in a one-to-one chat, the person's box on the
//   choose-people page and 确定; done once the new room is shown with the
//   chat's two and the person in its member panel, and its line
//   ("room <session> <members, sorted> <title>") is added to the file;
// - room-kept: the room of such a line, opened with its member panel; done
//   once it has that title and those members again;
// - join-offered: in a room left earlier, a text is sent where it can still
//   be written; the step fails when the client delivers it, and is done once
//   the message failed and the client offers to join (a room no longer
//   written in, or gone from the list, is left too).
//
// Threads: GUI thread.
class KXJourneyRoomSteps
{
public:
    KXJourneyRoomSteps() = delete;

    static KXJourneyProbe::Step addMember(const QString &room, const QString &userId, const QString &name);
    static KXJourneyProbe::Step leave(const QString &room);
    static KXJourneyProbe::Step sendAfterLeave(const QString &room, const QString &text);
    static KXJourneyProbe::Step makeRoom(const QString &chat, const QString &userId, const QString &file);
    static KXJourneyProbe::Step roomKept(const QString &file);
    static KXJourneyProbe::Step joinOffered(const QString &room, const QString &text);
    // The line of a room as make-room writes it; empty without the session.
    static QString roomLine(const QString &sessionId);
    // The last room line make-room added to the file; empty without one.
    static QString rememberedRoomLine(const QString &file);
    // The conversation's text message with exactly that text; null when none.
    static KXMessage *messageWithText(const QString &room, const QString &text);
};
