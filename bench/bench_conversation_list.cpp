// The message page's conversation list against a plain QListWidget of text
// rows, measured in the same run. Prints "name value unit" lines and a
// "ratio" line: the medians of 9 repetitions, each the two sides back to back
// (bench_conversation_list [repetitions]; see BenchFigures.h).
//
// 10,000 one-to-one conversations in the context are listed: sorted by last
// activity, one row each, and the list shown. Then 300 incoming messages,
// each filed in the context and handled before the next arrives, move their
// conversations to the top. The conversation list reacts to the context's
// message event as in the client (shared row widgets, the row's recency);
// the baseline files the same messages without the event and moves its own
// text row to the top. Detail loading is off (it asks the server). Runs
// under the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "bench/BenchFigures.h"
#include "business/chat/CMsgChatList.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/conversation/KXSessionListManager.h"
#include "business/hubs/EventMessageReceiver.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXAppPaths.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXMessage.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/facade/KXPlatform.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "ui/CKXList.h"
#include "ui/CKXListItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSessions = 10000;
// Per repetition: each message costs about the same on a list this long, and
// nine repetitions of 1,000 ran for minutes.
constexpr int kMessages = 300;
constexpr quint64 kFirstTime = 1700000000000;

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

QString sessionId(int n)
{
    return QStringLiteral("organ_0_12_%1_5_%2@muc.kx.bench").arg(1000 + n).arg(20000 + n);
}

void fileSessions()
{
    QMap<QString, KXSession> sessions;
    QRandomGenerator random(7);
    for (int n = 0; n < kSessions; ++n) {
        ChatSession session;
        session.setID(sessionId(n));
        session.setType(KXSessionChat);
        session.setName(QStringLiteral("汽配商行%1").arg(n));
        session.setLastMsgDesc(QStringLiteral("最后一条消息 %1").arg(n));
        session.setLastTime(kFirstTime + random.bounded(86400000));
        sessions.insert(session.getID(), session);
    }
    context()->OnBatchSession(sessions);
}

// Which conversation each incoming message belongs to, and its id.
struct Incoming
{
    int session;
    QString id;
};

QList<Incoming> incoming(const QString &prefix)
{
    QList<Incoming> messages;
    QRandomGenerator random(11);
    for (int i = 0; i < kMessages; ++i)
        messages.append({int(random.bounded(kSessions)), prefix + QString::number(i)});
    return messages;
}

KXMessage message(const Incoming &in)
{
    KXMessage message;
    message.setID(in.id);
    message.setSessionId(sessionId(in.session));
    message.setSenderId(QStringLiteral("201"));
    message.setTime(kFirstTime + 90000000);
    return message;
}

struct Times
{
    qint64 loadMs;
    qint64 messagesMs;
};

Times conversationList(int repetition)
{
    Times times{};
    int handled = 0;
    QObject counter;
    QObject::connect(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived, &counter,
                     [&handled](uint type, KXEventMessage) { handled += type == KXPlatformEvent::MessageAdded; });
    MsgChatListSettings settings;
    settings.detailBatch = 0;
    QElapsedTimer timer;
    timer.start();
    CMsgChatList list(nullptr, settings);
    list.resize(261, 700);
    list.show();
    QCoreApplication::processEvents();
    times.loadMs = timer.elapsed();

    const QList<Incoming> messages = incoming(QStringLiteral("list-%1-").arg(repetition));
    timer.restart();
    for (const Incoming &in : messages) {
        const int expected = handled + 1;
        context()->OnAddMessage(message(in), true);
        while (handled < expected)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }
    times.messagesMs = timer.elapsed();
    // Under the customer-service row: the conversation of the last message.
    auto *top = static_cast<CKXListItem *>(list.list()->item(1));
    if (top->getSessionID() != sessionId(messages.last().session))
        std::printf("conversation_list_wrong_top 1 flag\n");
    return times;
}

Times plainList(int repetition)
{
    Times times{};
    QElapsedTimer timer;
    timer.start();
    QList<ChatSession *> sessions = CMsgChatList::listedSessions();
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](ChatSession *a, ChatSession *b) { return a->getLastTime() > b->getLastTime(); });
    QListWidget list;
    QHash<QString, QListWidgetItem *> rows;
    for (ChatSession *session : qAsConst(sessions)) {
        auto *row = new QListWidgetItem(session->getName() + QLatin1Char('\n') + session->lastMsgDesc(), &list);
        row->setSizeHint(QSize(260, 60));
        rows.insert(session->getID(), row);
    }
    list.resize(261, 700);
    list.show();
    QCoreApplication::processEvents();
    times.loadMs = timer.elapsed();

    const QList<Incoming> messages = incoming(QStringLiteral("plain-%1-").arg(repetition));
    timer.restart();
    for (const Incoming &in : messages) {
        context()->OnAddMessage(message(in), false);
        QListWidgetItem *row = rows.value(sessionId(in.session));
        ChatSession *session = ChatSession::getSession(sessionId(in.session));
        list.insertItem(0, list.takeItem(list.row(row)));
        row->setText(session->getName() + QLatin1Char('\n') + QString::number(session->getInc()));
        QCoreApplication::processEvents();
    }
    times.messagesMs = timer.elapsed();
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    KXAppPaths::setAppDir(dir.path());
    KXPlatform::instance()->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXCodecImpl);
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    context()->OnSetLoginInfo(login);
    context()->DefineList(QStringLiteral("Session"), new KXSessionListManager);
    EventMessageReceiver::instance();
    fileSessions();

    const int repetitions = BenchFigures::repetitions(argc, argv);
    std::vector<Times> list(static_cast<size_t>(repetitions));
    std::vector<Times> baseline(static_cast<size_t>(repetitions));
    BenchFigures::inTurns(
        repetitions, [&](int i) { list[size_t(i)] = conversationList(i); },
        [&](int i) { baseline[size_t(i)] = plainList(i); });

    BenchFigures figures;
    for (int i = 0; i < repetitions; ++i) {
        const Times &l = list[size_t(i)];
        const Times &b = baseline[size_t(i)];
        figures.add("conversation_list_load", l.loadMs, "ms");
        figures.add("conversation_list_messages", l.messagesMs, "ms");
        figures.add("plain_list_widget_load", b.loadMs, "ms");
        figures.add("plain_list_widget_messages", b.messagesMs, "ms");
        figures.add("conversation_list_total", l.loadMs + l.messagesMs, "ms");
        figures.add("plain_list_widget_total", b.loadMs + b.messagesMs, "ms");
    }
    for (int i = 0; i < repetitions; ++i)
        figures.addRatio(list[size_t(i)].loadMs + list[size_t(i)].messagesMs,
                         baseline[size_t(i)].loadMs + baseline[size_t(i)].messagesMs);
    std::printf("repetitions %d count\n", repetitions);
    figures.print();
    return 0;
}
