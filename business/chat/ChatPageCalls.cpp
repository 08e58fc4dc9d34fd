#include "business/chat/ChatPageCalls.h"

#include "support/kx_base/GuiThreadCall.h"

#include <QPointer>

ChatPageCalls::ChatPageCalls(QObject *page)
    : QObject(page)
{
}

bool ChatPageCalls::run(std::function<void()> call, std::function<void()> then)
{
    if (m_calling)
        return false;
    m_calling = true;
    // The page may be closed before the answer: what follows it then is dropped.
    QPointer<ChatPageCalls> self(this);
    fetchThenApply(
            [call] {
                call();
                return true;
            },
            [self, then](bool) {
                if (!self)
                    return;
                self->m_calling = false;
                if (then)
                    then();
            });
    return true;
}
