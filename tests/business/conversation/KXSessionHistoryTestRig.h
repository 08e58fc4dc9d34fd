#pragma once

#include "tests/fixtures/KXEventRecorder.h"
#include "tests/fixtures/KXJsonApiFake.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>

class ChatSession;
class IContextService;
class KXSqliteHistoryStore;

// The session history and detail tests: the platform over a SQLite history
// store in a temporary folder, the own user "100" of organisation 12, and the
// API fake serving the operations, on which the history and room requests
// fail until a test gives its own reply and no user is known that the tests
// do not file themselves. A test class derives from it, after QObject, and
// calls setUp() from initTestCase().
class KXSessionHistoryTestRig
{
protected:
    static const QString kMessagesPath;
    static const QString kDetailPath;
    static const QString kFailed;

    static IContextService *context();
    // A room "tev_1_<name>" filed in the context.
    static ChatSession *room(const QString &name);
    // Keeps reading on this thread (as painting does) until done, running the
    // event loop between reads: the sanitizer build sees whether a pool task
    // touches what is read.
    static bool readUntil(const std::function<bool()> &done, const std::function<void()> &read);

    void setUp();

    QTemporaryDir m_dir;
    KXSqliteHistoryStore *m_store = nullptr;
    KXEventRecorder m_events;
    KXJsonApiFake m_fake;
};
