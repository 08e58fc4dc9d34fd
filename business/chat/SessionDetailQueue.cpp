#include "business/chat/SessionDetailQueue.h"

#include "business/context/ContextService.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/SessionDetail.h"
#include "platform/core/IContextService.h"
#include "support/kx_base/GuiThreadCall.h"
#include "support/kx_base/LaterAnswer.h"

#include <QSet>

#include <mutex>

struct SessionDetailQueue::Tasks
{
    std::mutex mutex;
    QSet<QString> queued;
    bool cancelled = false;
};

SessionDetailQueue::SessionDetailQueue()
    : m_tasks(std::make_shared<Tasks>())
{
}

SessionDetailQueue::~SessionDetailQueue()
{
    cancel();
}

void SessionDetailQueue::cancel()
{
    std::lock_guard<std::mutex> locker(m_tasks->mutex);
    m_tasks->cancelled = true;
}

void SessionDetailQueue::start(const QString &sessionId)
{
    std::shared_ptr<Tasks> tasks = m_tasks;
    {
        std::lock_guard<std::mutex> locker(tasks->mutex);
        if (tasks->cancelled || tasks->queued.contains(sessionId))
            return;
        tasks->queued.insert(sessionId);
    }
    // Started from the loop, one load a turn, and dropped once the queue is
    // gone; the load fetches on the pool and applies here, and the session
    // may have left the context in the meantime.
    const auto finish = [tasks, sessionId] {
        std::lock_guard<std::mutex> locker(tasks->mutex);
        tasks->queued.remove(sessionId);
    };
    postToGuiThread([tasks, sessionId, finish] {
        {
            std::lock_guard<std::mutex> locker(tasks->mutex);
            if (tasks->cancelled) {
                tasks->queued.remove(sessionId);
                return;
            }
        }
        // A load under way has changed the session by the time it answers:
        // that is told whatever became of the queue.
        const auto announce = [sessionId, finish] {
            finish();
            ChatSession *session = ChatSession::getSession(sessionId);
            if (!session)
                return;
            ChatSession changed;
            changed.copyWithoutMessages(*session);
            contextService()->OnUpdateSession(changed, KXSessionUpdate::Name);
        };
        loadSessionDetail(sessionId, false, LaterAnswer().answer<>(announce, [] {}));
    });
}

int SessionDetailQueue::queued() const
{
    std::lock_guard<std::mutex> locker(m_tasks->mutex);
    return m_tasks->queued.size();
}
