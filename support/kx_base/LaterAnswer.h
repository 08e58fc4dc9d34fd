#pragma once

#include "support/kx_base/GuiThreadCall.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// The answer to a request that a window started, applied on the window
// thread whenever it arrives. Its effects come in two kinds:
//   data effects change the client's own data (conversations, sessions,
//     members, tags, pending uploads): they run whatever became of the window;
//   view effects change what the receiver shows: they run only while the
//     receiver lives and still shows the subject the request was made for.
// A control handed to holding() is off while the request is out and on again
// once the answer is applied, so a second click sends nothing.
// Made and answered on the GUI thread. A request to a server is answered
// through the client's ReadAnswer (a read, which says where its failure
// shows) or WriteAnswer (a write, which adds what a refusal or no answer
// does), both built on apply(); this class runs no job of its own, so that
// no answer can be applied without being judged.
class LaterAnswer
{
public:
    explicit LaterAnswer(QObject *receiver = nullptr)
        : m_state(std::make_shared<State>())
    {
        m_state->receiver = receiver;
    }

    // stillShows tells whether the receiver still shows the request's subject
    // (the same id, or the same generation, see AnswerGeneration). It is asked
    // only while the receiver lives, so it may use the receiver.
    LaterAnswer &about(std::function<bool()> stillShows)
    {
        m_state->stillShows = std::move(stillShows);
        return *this;
    }

    // Any QObject with setEnabled(bool): off now, on again with the answer.
    template<typename Control>
    LaterAnswer &holding(Control *control)
    {
        if (!control)
            return *this;
        control->setEnabled(false);
        QPointer<Control> guarded(control);
        m_state->releases.push_back([guarded] {
            if (guarded)
                guarded->setEnabled(true);
        });
        return *this;
    }

    // The receiver lives and still shows the subject.
    bool isCurrent() const { return m_state->isCurrent(); }

    // Runs data() and, while current, view() now; both on the GUI thread.
    template<typename Data, typename View>
    void apply(Data &&data, View &&view) const
    {
        m_state->release();
        data();
        if (m_state->isCurrent())
            view();
    }

    // A callback for an operation that reports through one (member changes,
    // user look-ups, joins), called on any thread: the arguments are copied
    // to the GUI thread and handed to data(args...) and, while current, to
    // view(args...).
    template<typename... Args, typename Data, typename View>
    std::function<void(Args...)> answer(Data data, View view) const
    {
        return [self = *this, data = std::move(data), view = std::move(view)](Args... args) {
            auto values = std::make_shared<std::tuple<std::decay_t<Args>...>>(std::forward<Args>(args)...);
            callOnGuiThread([self, data, view, values]() mutable {
                self.apply([&] { std::apply(data, std::as_const(*values)); },
                           [&] { std::apply(view, std::as_const(*values)); });
            });
        };
    }

private:
    struct State
    {
        QPointer<QObject> receiver;
        std::function<bool()> stillShows;
        std::vector<std::function<void()>> releases;

        bool isCurrent() const { return receiver && (!stillShows || stillShows()); }
        void release()
        {
            auto done = std::move(releases);
            releases.clear();
            for (const auto &item : done)
                item();
        }
    };
    std::shared_ptr<State> m_state;
};

// Which of a control's requests is the latest: a receiver that can ask again
// (another tag, page or search chosen) keeps one as a member and ties each
// request to the generation it started in, so an older answer changes no view.
class AnswerGeneration
{
public:
    // Starts a new generation and returns the check for LaterAnswer::about.
    // The check reads this object: keep it a member of the receiver.
    std::function<bool()> next()
    {
        const unsigned long long mine = ++m_current;
        return [this, mine] { return m_current == mine; };
    }
    // Makes every answer still out stale (the subject was left).
    void invalidate() { ++m_current; }

private:
    unsigned long long m_current = 0;
};
