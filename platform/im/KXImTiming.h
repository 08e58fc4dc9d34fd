#pragma once

#include <QString>

// Waits of the IM account, with their defaults; tests shorten them through
// KXImAccount::setTiming before an account is made.
struct KXImTiming
{
    static constexpr int kRetryWaitMs = 10000;
    static constexpr int kHeartbeatMs = 20000;
    static constexpr int kHeartbeatMisses = 3;
    static constexpr int kSendAckTimeoutMs = 60000;
    static constexpr int kUniqueNameWaitMs = 3000;
    static constexpr int kLoginTimeoutMs = 30000;

    int retryWaitMs = kRetryWaitMs;           // between connection attempts
    int heartbeatMs = kHeartbeatMs;           // between pings
    int heartbeatMisses = kHeartbeatMisses;   // unanswered pings tolerated; the next drops the stream
    int sendAckTimeoutMs = kSendAckTimeoutMs; // a sent message unconfirmed this long is marked failed
    int uniqueNameWaitMs = kUniqueNameWaitMs;
    int loginTimeoutMs = kLoginTimeoutMs; // an open stream not usable by then is dropped and opened afresh
    QString caFile; // authorities the server certificate must chain to; the system store when empty
};
