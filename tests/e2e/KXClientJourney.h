#pragma once

#include "tests/e2e/KXJourneyProbe.h"

#include <QList>
#include <QString>
#include <QStringList>

// The journey through the client a new user takes, as steps for
// KXJourneyProbe: the message page, a one-to-one chat (a text and a picture
// sent, and a line to its peer answered in the first start and after the
// restart), a room with its member panel, the choose-people dialog with a
// person clicked, the history window, the contacts page and a company's
// details on its trade-records tab, the tools window, the "mine" page, the
// settings menu, the about window, each notice session, a notice's details
// and the screen capture; around a restart, what the client keeps (see
// KXJourneyRestartSteps), and the steps on members, leaving a room and
// windows that other kinds of fault were found in (KXJourneyRoomSteps,
// KXJourneyWindowSteps). The steps find the windows by their classes and
// object names and press the buttons a user would.
//
// Threads: GUI thread.
class KXClientJourney
{
public:
    // The journey in starts of the client over the same home and store: up
    // to the quit, the rest after the next start, and a look after a third
    // start over a restarted sandbox at what the one before changed there.
    enum class Part { Whole, BeforeRestart, AfterRestart, AfterSandboxRestart };

    struct Data
    {
        Part part = Part::Whole;
        QString remembered; // the file of what the client showed before the restart
        QString chat;    // a one-to-one conversation of the demo data
        QString room;    // a room of the demo data
        int organId = 0; // a company among the contacts
        QString toolsMenu; // the object name (menu code) of the button that opens the tools window
        QString reopenMenu; // another menu button that opens it; empty: no tools-reopen step
        QString picture; // a picture file to send
        QString file;    // a file to send and open again; empty: no open-sent-file step
        QString searchWord; // a word of the room's history; empty: no history-search step
        QString memberId;   // a person to add to the room; empty: no add-member step
        QString memberName;
        QString leftRoomText; // sent after leaving the room; empty: the room is not left
        // The file of what the client showed before the sandbox's restart;
        // empty: no room is made, nothing noted for it.
        QString kept;
        QString roomMemberId; // the person the made room takes besides the chat's two
        // Another member writes it into the left room and the made one, after
        // the leave and after the sandbox's restart; empty: no steps for it.
        QString writtenText;
        // Written in the one-to-one chat to its peer, who writes the reply
        // back (KXJourneyChatSteps); empty: no step for it.
        QString pairText;
        QString pairReply;
        QStringList pairEarlier; // the exchange of the start before: text, reply
        // The JSON-API's process, stopped while a one-to-one chat with lines
        // in the local store is opened (KXJourneyChatSteps); 0: no steps for it.
        qint64 apiPid = 0;
        QString stoppedChat;
        QStringList stoppedStored; // the lines the store holds, in order
        QStringList stoppedRead;   // every line once the history is read, in order
        QList<int> noticeTypes;
    };

    KXClientJourney() = delete;

    // Starts the journey probe when KX_JOURNEY_OUT names its output file;
    // the other KX_JOURNEY_* variables give its settings and the Data (the
    // notice types comma-separated, the member as "<id>:<name>", the part
    // "before-restart", "after-restart" or "after-sandbox-restart").
    static void startIfAsked(QObject *parent);
    static QList<KXJourneyProbe::Step> steps(const Data &data);
    // The unread total on the message button and the sum of the listed
    // sessions' counts; false while the main window is not there.
    static bool readUnread(int *shown, int *sum);
};
