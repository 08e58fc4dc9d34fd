#pragma once

#include "tests/e2e/KXJourneyProbe.h"

#include <QList>
#include <QString>

// The journey through the client a new user takes, as steps for
// KXJourneyProbe: the message page, a one-to-one chat (a text and a picture
// sent), a room with its member panel, the choose-people dialog with a
// person clicked, the history window, the contacts page and a company's
// details on its trade-records tab, the tools window, the "mine" page, the
// settings menu, the about window, each notice session, a notice's details
// and the screen capture. The steps find the windows by their classes and
// object names and press the buttons a user would.
//
// Threads: GUI thread.
class KXClientJourney
{
public:
    struct Data
    {
        QString chat;    // a one-to-one conversation of the demo data
        QString room;    // a room of the demo data
        int organId = 0; // a company among the contacts
        QString toolsMenu; // the object name (menu code) of the button that opens the tools window
        QString picture; // a picture file to send
        QList<int> noticeTypes;
    };

    KXClientJourney() = delete;

    // Starts the journey probe when KX_JOURNEY_OUT names its output file;
    // the other KX_JOURNEY_* variables give its settings and the Data (the
    // notice types comma-separated).
    static void startIfAsked(QObject *parent);
    static QList<KXJourneyProbe::Step> steps(const Data &data);
    // The unread total on the message button and the sum of the listed
    // sessions' counts; false while the main window is not there.
    static bool readUnread(int *shown, int *sum);
};
