#pragma once

#include "business/api/ApiResponse.h"
#include "business/api/ApiResponseReporter.h"
#include "business/services/WriteVerdict.h"
#include "business/services/Written.h"
#include "platform/core/ApiResponseHeader.h"
#include "support/kx_base/LaterAnswer.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace ReadAnswerDetail {
template<typename V, typename = void>
struct HasVerdict : std::false_type
{
};
template<typename V>
struct HasVerdict<V, std::void_t<decltype(std::declval<const V &>().verdict)>> : std::true_type
{
};
template<typename V>
struct IsOwner : std::false_type
{
};
template<typename R>
struct IsOwner<std::unique_ptr<R>> : std::true_type
{
};
template<typename R>
struct IsOwner<std::shared_ptr<R>> : std::true_type
{
};
template<typename V>
inline constexpr bool kNeverReads = false;

// Whether a read's value read: a reply of the API, a verdict, a pointer to
// either (none: no answer), or a record carrying its verdict.
template<typename V>
WriteVerdict verdictOf(const V &value)
{
    if constexpr (std::is_same_v<V, WriteVerdict>) {
        return value;
    } else if constexpr (std::is_base_of_v<ApiResponseHeader, V>) {
        return WriteVerdict::of(value);
    } else if constexpr (std::is_pointer_v<V> || IsOwner<V>::value) {
        return value ? verdictOf(*value) : WriteVerdict::noAnswer();
    } else if constexpr (HasVerdict<V>::value) {
        return value.verdict;
    } else {
        static_assert(kNeverReads<V>, "a read hands back what says whether it read: an ApiResponse, a WriteVerdict "
                                      "or a record with a WriteVerdict verdict");
        return WriteVerdict::noAnswer();
    }
}
} // namespace ReadAnswerDetail

// The answer to a read (a list, a record, a look-up ahead of an action)
// that a window or the client's data started: a LaterAnswer that knows
// whether the read worked and where its failure shows. There is no way to
// make one without saying where (the constructor is private):
//   inPlace:  the page shows it where the result would have been (its
//             CReadFailedLine, see CReadFailedLine::shows(), or its empty
//             state saying the read failed); a view effect.
//   toldOver: a box over the asking window, for a read the user started
//             with a click ("报价加载失败：…"), led by the subject once the
//             window has moved on; told while the receiver lives and
//             still shows the subject.
//   quiet:    kept quiet, for a refresh whose old content stays; the reason
//             is logged with the failure.
//   handedOn: a read the client's data makes for a caller, which gets the
//             failure (a data effect) and says it where its user looks.
// On a read that worked, data(value) runs whatever became of the window and
// view(value) while the receiver lives and shows the subject; on a failure
// (no answer, a refusal, or a reply that does not read) neither runs. The
// application-wide report of error replies stays quiet for the replies a
// job reads, so that the failure is told once.
// Made and answered on the GUI thread; jobs run on the global pool.
class ReadAnswer
{
public:
    using Shower = std::function<void(const WriteVerdict &)>;

    static ReadAnswer inPlace(QObject *receiver, Shower show)
    {
        ReadAnswer answer(receiver, Where::InPlace);
        answer.m_state->showFailure = std::move(show);
        return answer;
    }

    // what is what the read brings, as the user calls it ("报价", "转单对象").
    static ReadAnswer toldOver(QObject *receiver, const QString &what)
    {
        ReadAnswer answer(receiver, Where::Told);
        answer.m_state->told = what;
        return answer;
    }

    // why says what the user keeps seeing instead ("the old list stays").
    static ReadAnswer quiet(QObject *receiver, const char *why)
    {
        ReadAnswer answer(receiver, Where::Quiet);
        answer.m_state->quietReason = why;
        return answer;
    }

    static ReadAnswer handedOn(Shower failed)
    {
        ReadAnswer answer(nullptr, Where::HandedOn);
        answer.m_state->failedData = std::move(failed);
        return answer;
    }

    ReadAnswer &about(std::function<bool()> stillShows)
    {
        m_later.about(std::move(stillShows));
        return *this;
    }

    // Off while the read is out (see LaterAnswer::holding): an action that
    // needs the read waits for it.
    template<typename Control>
    ReadAnswer &holding(Control *control)
    {
        m_later.holding(control);
        return *this;
    }

    // What the user calls the read's subject, for a failure told over a
    // window that has moved on (see WriteAnswer::named).
    ReadAnswer &named(const QString &subject)
    {
        m_state->subject = subject;
        return *this;
    }

    // The data effect of a failure, whatever became of the window (a mark
    // of "read" to take back, a wait to end).
    ReadAnswer &onFailure(Shower data)
    {
        auto earlier = std::move(m_state->failedData);
        m_state->failedData = [earlier = std::move(earlier), data = std::move(data)](const WriteVerdict &verdict) {
            if (earlier)
                earlier(verdict);
            data(verdict);
        };
        return *this;
    }

    bool isCurrent() const { return m_later.isCurrent(); }

    // Runs job on the pool; its value goes to data(value) and view(value)
    // when it read (see ReadAnswerDetail::verdictOf).
    template<typename Job, typename Data, typename View>
    void fetch(Job job, Data data, View view) const
    {
        fetchThenApply(
                [job = std::move(job)]() mutable {
                    const ApiResponseReporter::ActionScope toldHere;
                    return job();
                },
                [self = *this, data = std::move(data), view = std::move(view)](auto &value) mutable {
                    self.settle(
                            ReadAnswerDetail::verdictOf(value), [&] { data(std::as_const(value)); },
                            [&] { view(std::as_const(value)); });
                });
    }

    template<typename Job, typename View>
    void fetch(Job job, View view) const
    {
        fetch(std::move(job), [](const auto &) {}, std::move(view));
    }

    // A job that fills a reply on the heap (an owning or a handed-over raw
    // pointer) and a slot of the receiver, of type T, that takes a reply
    // that read: a view effect only.
    template<typename T, typename Job, typename R>
    void fetchTo(Job job, void (T::*slot)(std::unique_ptr<R>)) const
    {
        using Made = std::remove_pointer_t<std::decay_t<decltype(&*std::declval<std::invoke_result_t<Job &>>())>>;
        static_assert(std::is_same_v<Made, R> || std::has_virtual_destructor_v<R>,
                      "the slot would free a derived result through a base without a virtual destructor");
        fetchThenApply(
                [job = std::move(job)]() mutable {
                    const ApiResponseReporter::ActionScope toldHere;
                    if constexpr (std::is_pointer_v<std::invoke_result_t<Job &>>)
                        return std::unique_ptr<R>(job());
                    else
                        return std::unique_ptr<R>(job().release());
                },
                [self = *this, slot](std::unique_ptr<R> &reply) {
                    self.settle(ReadAnswerDetail::verdictOf(reply), [] {}, [&] {
                        (static_cast<T *>(self.m_state->receiver.data())->*slot)(std::move(reply));
                    });
                });
    }

    // One call of the API service that fills an ApiResponse<T>: call runs
    // on the pool; data and view take the body.
    template<typename T, typename Call, typename Data, typename View>
    void post(Call call, Data data, View view) const
    {
        fetch(
                [call = std::move(call)]() mutable {
                    auto response = std::make_shared<ApiResponse<T>>();
                    call(response.get());
                    return response;
                },
                [data = std::move(data)](const std::shared_ptr<ApiResponse<T>> &response) {
                    data(std::as_const(response->getBody()));
                },
                [view = std::move(view)](const std::shared_ptr<ApiResponse<T>> &response) {
                    view(std::as_const(response->getBody()));
                });
    }

    template<typename T, typename Call, typename View>
    void post(Call call, View view) const
    {
        post<T>(std::move(call), [](const T &) {}, std::move(view));
    }

    // Applies a verdict reached on the GUI thread: data() and view() when
    // the read worked, else the failure where it shows.
    template<typename Data, typename View>
    void settle(const WriteVerdict &verdict, Data &&data, View &&view) const
    {
        if (verdict.isAgreed()) {
            m_later.apply(data, view);
            return;
        }
        const std::shared_ptr<State> state = m_state;
        const bool shown = isShownNow();
        m_later.apply(
                [&] {
                    if (state->failedData)
                        state->failedData(verdict);
                },
                [&] {
                    if (state->showFailure)
                        state->showFailure(verdict);
                });
        if (state->where == Where::Quiet) {
            logQuiet(state->quietReason, verdict);
        } else if (state->where == Where::Told && isCurrent() && verdict.isToBeTold()) {
            tellOver(state->receiver, state->subject, shown, failureText(state->told, verdict));
        }
    }

    // "<what>加载失败：<reason>": what a failed read says, in place or in a box.
    static QString failureText(const QString &what, const WriteVerdict &verdict);

private:
    enum class Where { InPlace, Told, Quiet, HandedOn };

    ReadAnswer(QObject *receiver, Where where)
        : m_later(receiver)
        , m_state(std::make_shared<State>())
    {
        m_state->receiver = receiver;
        m_state->where = where;
    }

    bool isShownNow() const;
    static void tellOver(QObject *receiver, const QString &subject, bool shown, const QString &text);
    static void logQuiet(const QString &why, const WriteVerdict &verdict);

    struct State
    {
        QPointer<QObject> receiver;
        Where where = Where::InPlace;
        Shower showFailure;
        Shower failedData;
        QString told;
        QString quietReason;
        QString subject;
    };

    LaterAnswer m_later;
    std::shared_ptr<State> m_state;
};
