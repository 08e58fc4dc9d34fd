#pragma once

#include <QList>

#include <functional>

class ChatSession;

// The conversations the conversation list shows, for readers outside the
// list (pages asking for the user's conversations). The list installs its
// provider when it loads its sessions; before that there is none.
//
// Threads: install and read on the GUI thread; the sessions are context
// objects and live as long as the process.
using ListedSessionsProvider = std::function<QList<ChatSession *>()>;

void installListedSessions(ListedSessionsProvider provider); // empty uninstalls
bool hasListedSessions();
QList<ChatSession *> listedSessions(); // empty without a provider
