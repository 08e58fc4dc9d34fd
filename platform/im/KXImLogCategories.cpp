/*
 * Holds the single definition of each log category its header declares.
 */
#include "platform/im/KXImLogCategories.h"

Q_LOGGING_CATEGORY(lcGloox, "gloox")
Q_LOGGING_CATEGORY(lcXmpp, "xmpp")
Q_LOGGING_CATEGORY(lcImHeartbeat, "im心跳超时")
Q_LOGGING_CATEGORY(lcImDisconnect, "im连接断开")
Q_LOGGING_CATEGORY(lcKxIm, "kx.platform.im")
