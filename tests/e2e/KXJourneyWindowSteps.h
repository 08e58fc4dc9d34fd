#pragma once

#include "tests/e2e/KXJourneyProbe.h"

#include <QString>

// The journey's steps on three windows a user works:
// - history-search: in the room's history window a word is typed into the
//   search box and Enter pressed; done once the search page lists what was
//   found, the window still open (the step fails at once when it closed);
// - tools-reopen: the tools window is opened, laid out with 智能布局, put
//   away with 收起 and opened again from another menu button; done once it
//   stands within the screen and off the main window's title-bar buttons;
// - open-sent-file: a file is sent in the chat as the file button sends a
//   chosen one, and 查看 clicked on its bubble; done once the client asked
//   the desktop to open a file of the same bytes (KXOpenedFiles).
//
// Threads: GUI thread.
class KXJourneyWindowSteps
{
public:
    KXJourneyWindowSteps() = delete;

    static KXJourneyProbe::Step historySearch(const QString &room, const QString &word);
    static KXJourneyProbe::Step toolsReopen(const QString &toolsMenu, const QString &reopenMenu);
    static KXJourneyProbe::Step openSentFile(const QString &chat, const QString &file);
};
