#pragma once

#include "tests/e2e/KXJourneyProbe.h"

#include <QString>
#include <QStringList>

// The journey's one-to-one chat both ways, as a user works it: the chat
// opened, the text typed into its input box and sent with 发送; the peer
// (the journey test's colleague, who watches for the text) writes back.
// Done once the user's line is sent and the chat's transcript shows the
// peer's line as his, after an earlier exchange (text, then reply) where one
// is named. The test fails the step's other half itself when the peer never
// got the text.
//
// Threads: GUI thread.
class KXJourneyChatSteps
{
public:
    KXJourneyChatSteps() = delete;

    static KXJourneyProbe::Step bothWays(const QString &name, const QString &chat, const QString &text,
                                         const QString &reply, const QStringList &earlier = {});
};
