#pragma once

#include "business/api/ApiResponse.h"
#include "business/api/ApiResponseReporter.h"
#include "business/services/WriteVerdict.h"
#include "business/services/Written.h"
#include "support/kx_base/LaterAnswer.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// The answer to a write action (one that asks the server to change
// something), started from a window: a LaterAnswer that knows whether the
// server agreed.
//   On yes: data(value) runs whatever became of the window; view(value)
//     while the receiver lives and still shows the subject.
//   On a yes whose answer does not read: the change was made, so it is
//     still a yes. The effects that need nothing from the answer run as on a
//     yes; those that use its value (see readsValue()) are skipped, the
//     reload runs in their place, and the user is told that the change was
//     made. Nothing is put back and nothing invites a second try.
//   On a refusal or no answer: revert() takes back what was put in the
//     client's data ahead of the server (a data effect, run whatever became
//     of the window), failed(verdict) puts the view back while current, and
//     the user is told once: over the window that asked while it lives, else
//     over the active window. The server's message where it sent one, else
//     the action's text for a refusal, else the one text for no answer.
//   A request that changes nothing on the server (a read, a look-up ahead of
//     an action, see readOnly()) has nothing made: an answer that does not
//     read fails it as a refusal would, told with the action's text.
//   afterwards() runs after every answer, whatever it was.
//   A text told after the window moved on from the request's subject names
//     the subject (see named()).
// The telling is built in, so a write action cannot leave a failure unsaid;
// the application-wide report of error replies stays quiet for the replies
// a job reads, so that the failure is told once.
// Made and answered on the GUI thread; jobs run on the global pool.
class WriteAnswer
{
public:
    // The effects that use the answer's value.
    enum class Reads { Data = 1, View = 2, Both = 3 };

    explicit WriteAnswer(QObject *receiver = nullptr)
        : m_later(receiver)
        , m_state(std::make_shared<State>())
    {
        m_state->asker = receiver;
    }

    WriteAnswer &about(std::function<bool()> stillShows)
    {
        m_later.about(std::move(stillShows));
        return *this;
    }

    // What the user calls the request's subject ("群聊“销售部”"). A failure
    // told once the window no longer shows it (the about() check fails, the
    // window is gone, or hidden inside its window for another page) reads
    // "群聊“销售部”：添加聊天成员失败"; while it is shown, the text alone.
    WriteAnswer &named(const QString &subject)
    {
        m_state->subject = subject;
        return *this;
    }

    // For a receiver that is no window (the application, whose answers are
    // told over whichever window is up): the window that asked, whose
    // showing decides whether a failure names the subject and over which it
    // is told while it lives and shows.
    WriteAnswer &toldOver(QObject *window)
    {
        m_state->asker = window;
        return *this;
    }

    // The same from its kind and name ("群聊", "销售部"); a subject without a
    // name is not named.
    WriteAnswer &named(const QString &kind, const QString &name)
    {
        return named(name.isEmpty() ? QString() : kind + QStringLiteral("“") + name + QStringLiteral("”"));
    }

    // Off while the request is out (see LaterAnswer::holding).
    template<typename Control>
    WriteAnswer &holding(Control *control)
    {
        m_later.holding(control);
        return *this;
    }

    // The data effect of a refusal or of no answer.
    WriteAnswer &revert(std::function<void()> undo)
    {
        m_state->revert = std::move(undo);
        return *this;
    }

    // The view effect of a refusal or of no answer, before the user is told.
    WriteAnswer &failed(std::function<void(const WriteVerdict &)> view)
    {
        m_state->failedView = std::move(view);
        return *this;
    }

    // What a yes whose answer does not read does in place of the effects
    // that use the value: data() reloads from the server what the action
    // changed, whatever became of the window (in place of a data effect that
    // reads the value); view() while current (in place of such a view).
    WriteAnswer &reload(std::function<void()> data, std::function<void()> view = {})
    {
        m_state->reloadData = std::move(data);
        m_state->reloadView = std::move(view);
        return *this;
    }

    // The effects that use the answer's value (an id the server gave, a
    // record it sent back): a yes whose answer does not read skips them.
    // Without it every effect runs on such a yes, with the value as far as
    // it read.
    WriteAnswer &readsValue(Reads effects = Reads::Both)
    {
        m_state->reads = effects;
        return *this;
    }

    // The request changes nothing on the server (a read or a look-up, with
    // its effects following from what it read): an answer that does not
    // read is the action's failure, reverted and told with failureText()
    // (without one, that the answer did not read), never as a change made.
    WriteAnswer &readOnly()
    {
        m_state->readOnly = true;
        return *this;
    }

    // Runs after every answer, after its effects and before the user is told,
    // whatever the answer and whatever became of the window (a data effect):
    // what must follow any verdict, such as the next call of a queue.
    // Several add up, in the order given.
    WriteAnswer &afterwards(std::function<void()> then)
    {
        m_state->afterwards.push_back(std::move(then));
        return *this;
    }

    // What a refusal without a message of the server says ("添加标签失败").
    WriteAnswer &failureText(const QString &text)
    {
        m_state->failureText = text;
        return *this;
    }

    bool isCurrent() const { return m_later.isCurrent(); }

    // Runs job on the pool; it returns a WriteVerdict (data() and view() take
    // nothing) or a Written<T> (they take the value).
    template<typename Job, typename Data, typename View>
    void send(Job job, Data data, View view) const
    {
        fetchThenApply(
                [job = std::move(job)]() mutable {
                    const ApiResponseReporter::ActionScope scope;
                    return job();
                },
                [self = *this, data = std::move(data), view = std::move(view)](const auto &result) mutable {
                    using Result = std::decay_t<decltype(result)>;
                    if constexpr (std::is_same_v<Result, WriteVerdict>) {
                        self.settle(result, data, view);
                    } else {
                        self.settle(
                                result.verdict, [&] { data(std::as_const(result.value)); },
                                [&] { view(std::as_const(result.value)); });
                    }
                });
    }

    // The same with view effects only.
    template<typename Job, typename View>
    void send(Job job, View view) const
    {
        send(std::move(job), [](const auto &...) {}, std::move(view));
    }

    // One call of the API service that fills an ApiResponse<T>:
    // call(ApiResponse<T> *) runs on the pool; data and view take the body.
    template<typename T, typename Call, typename Data, typename View>
    void post(Call call, Data data, View view) const
    {
        send(
                [call = std::move(call)]() mutable {
                    ApiResponse<T> response;
                    call(&response);
                    return Written<T>::of(response);
                },
                std::move(data), std::move(view));
    }

    template<typename T, typename Call, typename View>
    void post(Call call, View view) const
    {
        post<T>(std::move(call), [](const T &) {}, std::move(view));
    }

    // For an operation that reports through a callback (room members, IM
    // changes), called on any thread: judge(args...) gives the verdict on
    // the GUI thread, then as settle().
    template<typename... Args, typename Judge, typename Data, typename View>
    std::function<void(Args...)> callback(Judge judge, Data data, View view) const
    {
        return [self = *this, judge = std::move(judge), data = std::move(data), view = std::move(view)](
                       Args... args) {
            auto values = std::make_shared<std::tuple<std::decay_t<Args>...>>(std::forward<Args>(args)...);
            callOnGuiThread([self, judge, data, view, values]() mutable {
                const WriteVerdict verdict = std::apply(judge, std::as_const(*values));
                self.settle(verdict, [&] { std::apply(data, std::as_const(*values)); },
                            [&] { std::apply(view, std::as_const(*values)); });
            });
        };
    }

    // Applies a verdict reached on the GUI thread: data() on yes, else the
    // reload or the revert; view() on yes while current, else the reload's
    // view or the failure view; then afterwards() and the telling.
    template<typename Data, typename View>
    void settle(const WriteVerdict &verdict, Data &&data, View &&view) const
    {
        const std::shared_ptr<State> state = m_state;
        // Asked before the effects, which may change what the window shows.
        const bool shown = isShownNow();
        if (verdict.isAgreed() || (verdict.isUnread() && !state->readOnly)) {
            const bool unread = verdict.isUnread();
            const bool dataRuns = !unread || !state->uses(Reads::Data);
            const bool viewRuns = !unread || !state->uses(Reads::View);
            m_later.apply(
                    [&] {
                        if (dataRuns)
                            data();
                        else
                            runIfSet(state->reloadData);
                    },
                    [&] {
                        if (viewRuns)
                            view();
                        else
                            runIfSet(state->reloadView);
                    });
            const bool reloaded =
                    (!dataRuns && state->reloadData) || (!viewRuns && state->reloadView && isCurrent());
            runAfterwards(state);
            if (!dataRuns || !viewRuns)
                tell(state->asker, namedText(state->subject, shown, WriteVerdict::unreadWriteText(reloaded)));
            return;
        }
        m_later.apply([&] { runIfSet(state->revert); }, [&] { runIfSet(state->failedView, verdict); });
        runAfterwards(state);
        if (!verdict.isToBeTold())
            return;
        // Nothing was made by a read whose answer did not read: it failed.
        const QString text = verdict.isUnread() && !state->failureText.isEmpty() ? state->failureText
                                                                                : verdict.text(state->failureText);
        tell(state->asker, namedText(state->subject, shown, text));
    }

    // Tells text as this action's failure, once: over the window that asked
    // while it lives and shows, else over the active window; led by the
    // subject once the window no longer shows it (for a failure an effect
    // finds, such as members a room refused one by one).
    void tellFailure(const QString &text) const
    {
        tell(m_state->asker, namedText(m_state->subject, isShownNow(), text));
    }

    // Tells the user of a failure: over the asker's window while it lives
    // and shows, else over the active window.
    static void tell(QObject *asker, const QString &text);

    // text, led by the subject when there is one and it is no longer shown.
    static QString namedText(const QString &subject, bool shown, const QString &text);

    // Any live receiver but a page hidden in a window that shows.
    static bool isShown(const QObject *asker);

private:
    bool isShownNow() const { return isCurrent() && isShown(m_state->asker); }

    template<typename Effect, typename... Args>
    static void runIfSet(const Effect &effect, const Args &...args)
    {
        if (effect)
            effect(args...);
    }

    struct State
    {
        QPointer<QObject> asker;
        std::function<void()> revert;
        std::function<void(const WriteVerdict &)> failedView;
        std::function<void()> reloadData;
        std::function<void()> reloadView;
        std::vector<std::function<void()>> afterwards;
        QString failureText;
        QString subject;
        std::optional<Reads> reads;
        bool readOnly = false;

        bool uses(Reads effect) const { return reads && (int(*reads) & int(effect)) != 0; }
    };

    static void runAfterwards(const std::shared_ptr<State> &state)
    {
        for (const auto &then : state->afterwards)
            then();
    }

    LaterAnswer m_later;
    std::shared_ptr<State> m_state;
};
