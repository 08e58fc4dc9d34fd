#pragma once

#include "tests/e2e/KXJourneyProbe.h"

#include <QList>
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

    // The one-to-one chat opened with the JSON-API stopped (kill -STOP of
    // apiPid; the client's requests then tried once, with a short time-out,
    // as the tests shorten them): done once its transcript showed the stored
    // lines before the history read failed and shows them with the failure
    // line. The second step lets the service go on (kill -CONT), brings the
    // client's waits back and clicks 重新加载: done once the failure line is
    // gone and the transcript shows every line of read, in that order. The
    // second goes on whatever became of the first, so the API always answers
    // again.
    static QList<KXJourneyProbe::Step> historyWhileApiStopped(qint64 apiPid, const QString &chat,
                                                              const QStringList &stored, const QStringList &read);
};
