#pragma once

#include "business/services/ReadAnswer.h"
#include "business/services/WriteAnswer.h"

#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

// The server calls of a chat page, one after another: a call made while
// another is out goes once that one was answered, so none is refused. Each
// call runs on the pool; the data effects of its answer run on the GUI thread
// whatever became of the page, its view effects only while the page lives.
// Calls still waiting when the page closes go all the same: the user asked
// for them. GUI thread only.
class ChatPageCalls
{
public:
    explicit ChatPageCalls(QObject *page);

    // A read in the same line: answer (made by the caller for the page,
    // saying where its failure shows) tells a failed read; call runs on the
    // pool and returns what says whether it read (see ReadAnswer::fetch);
    // its value goes to data(value) and, while the page shows, to
    // view(value). The next call follows this one's answer, whichever it was.
    template<typename Call, typename Data, typename View>
    void read(ReadAnswer answer, Call call, Data data, View view)
    {
        const std::shared_ptr<Queue> queue = m_queue;
        queue->push([queue, answer, call, data, view]() mutable {
            answer.onFailure([queue](const WriteVerdict &) { queue->next(); });
            answer.fetch(
                    call,
                    [queue, data](const auto &value) {
                        data(value);
                        queue->next();
                    },
                    view);
        });
    }

    // A write action in the same line: answer (made by the caller for the
    // page, with its failure text, revert and held controls) tells a refusal
    // or no answer once; job runs on the pool and returns a WriteVerdict or a
    // Written<T> (see WriteAnswer::send). The next call follows this one's
    // answer, whichever it was.
    template<typename Job, typename Data, typename View>
    void write(WriteAnswer answer, Job job, Data data, View view)
    {
        const std::shared_ptr<Queue> queue = m_queue;
        queue->push([queue, answer, job, data, view]() mutable {
            answer.afterwards([queue] { queue->next(); });
            answer.send(job, data, view);
        });
    }

    bool isCalling() const { return m_queue->out; }

private:
    struct Queue
    {
        std::deque<std::function<void()>> waiting;
        bool out = false;

        void push(std::function<void()> start);
        void next();
    };

    QPointer<QObject> m_page;
    std::shared_ptr<Queue> m_queue;
};
