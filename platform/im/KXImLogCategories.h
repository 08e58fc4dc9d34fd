#pragma once

#include <QLoggingCategory>

// Categories of the IM account. Their names are routed by kx4_logs.conf, so
// they stay exactly as they are.
Q_DECLARE_LOGGING_CATEGORY(lcGloox)        // "gloox": the XMPP library's own log, redacted
Q_DECLARE_LOGGING_CATEGORY(lcXmpp)         // "xmpp"
Q_DECLARE_LOGGING_CATEGORY(lcImHeartbeat)  // "im心跳超时"
Q_DECLARE_LOGGING_CATEGORY(lcImDisconnect) // "im连接断开"
Q_DECLARE_LOGGING_CATEGORY(lcKxIm)         // "kx.platform.im"
