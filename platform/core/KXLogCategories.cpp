/*
 * Defines the category objects that the header declares, each tied to its name string.
 */
#include "platform/core/KXLogCategories.h"

Q_LOGGING_CATEGORY(lcApi, "api")
Q_LOGGING_CATEGORY(lcSqlite, "sqlite")
Q_LOGGING_CATEGORY(lcKxPlatform, "kxplatform")
Q_LOGGING_CATEGORY(lcKxEvent, "kx event")
Q_LOGGING_CATEGORY(lcKxPlatformStore, "kx_platform")
Q_LOGGING_CATEGORY(lcNoSessionId, "no session id")
