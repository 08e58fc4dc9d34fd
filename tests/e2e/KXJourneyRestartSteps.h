#pragma once

#include "tests/e2e/KXJourneyProbe.h"

#include <QList>
#include <QString>

// The journey's steps around a restart of the client. Before it: a
// conversation is pinned with its title bar's 置顶, what the user sees of
// the push-notice rows (each unread count and badge), the pinned row's
// place and a peer's downloaded avatar are written to a file, and the
// client is quit as a user quits it (the title bar's close button and
// 确定 on "确认退出？"). After the next start over the same home and
// store, the first step waits until the client shows all of it the same.
//
// The file's lines: "unread <session> <count> <badge>" (badge "-" when none
// is shown), "pinned <session> <row>", "avatar <session> <user> <md5 of the picture>",
// "count <session> <unread count>", and the made room's line
// (KXJourneyRoomSteps::roomLine).
//
// Around a restart of the sandbox the same: what each row of the
// conversation list shows is added to a file, and after the next start of
// the client over the restarted sandbox it must show the same (no unread
// count given again, no conversation back or gone).
// Threads: GUI thread.
class KXJourneyRestartSteps
{
public:
    KXJourneyRestartSteps() = delete;

    static KXJourneyProbe::Step pin(const QString &chat);
    // Waits for the peer's avatar of the chat's row to be a downloaded
    // picture, then writes the file.
    static KXJourneyProbe::Step remember(const QString &file, const QString &chat, const QList<int> &noticeTypes);
    static KXJourneyProbe::Step quit();
    static KXJourneyProbe::Step restored(const QString &file, const QString &name = QStringLiteral("after-restart"));
    // "before-sandbox-restart": every listed conversation's count line,
    // added to the file.
    static KXJourneyProbe::Step rememberRows(const QString &file);
    // Another member writes the text into the room the user left, then into
    // the room the user made (the file's room line). Done once the made
    // room's row shows it, counted unread above the file's count line for
    // the room and with a badge, the room not opened; fails once the left
    // room has it.
    static KXJourneyProbe::Step roomsWritten(const QString &name, const QString &file, const QString &leftRoom,
                                             const QString &text);
    // "written-room": the made room opened, its transcript showing the text.
    static KXJourneyProbe::Step writtenRoomOpened(const QString &file, const QString &text);
};
