#pragma once

#include <QLoggingCategory>

// The platform's log categories. Their names are part of the log format that
// kx4_logs.conf routes to loggers, so they stay exactly as they are.
Q_DECLARE_LOGGING_CATEGORY(lcApi)          // "api"
Q_DECLARE_LOGGING_CATEGORY(lcSqlite)       // "sqlite"
Q_DECLARE_LOGGING_CATEGORY(lcKxPlatform)   // "kxplatform"
Q_DECLARE_LOGGING_CATEGORY(lcKxEvent)      // "kx event"
Q_DECLARE_LOGGING_CATEGORY(lcKxPlatformStore) // "kx_platform"
Q_DECLARE_LOGGING_CATEGORY(lcNoSessionId)  // "no session id"
