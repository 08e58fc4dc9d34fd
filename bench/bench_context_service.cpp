// Adds messages through the platform's context service, with the business
// hooks and persistence replaced by in-memory doubles, and prints the rate.
//   bench_context_service [messages=100000] [sessions=1000]

#include "platform/core/IContextService.h"
#include "platform/core/KXMessage.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXStubCodec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <cstdio>

// Sets up the platform with its doubles, then times one loop that builds messages and hands them
// to OnAddMessage one by one. The server configuration and init run before the context service is
// fetched and stay outside the timed part. Building each message, with its formatted ids, is
// inside it, so the printed rate covers that work as well as the call.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int messages = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int sessions = argc > 2 ? QByteArray(argv[2]).toInt() : 1000;
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

    KXConfiger::instance()->setImServer(QStringLiteral("kx.bench"), QStringLiteral("127.0.0.1"), 5222);
    KXPlatform::instance()->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXStubCodec);
    IContextService *context = KXPlatform::instance()->getContextService();

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < messages; ++i) {
        KXMessage message;
        message.setID(QStringLiteral("m%1").arg(i));
        // Deals the messages out in turn: with the defaults, message 999 goes to s999 and message
        // 1000 back to s0, so each session ends up with 100.
        message.setSessionId(QStringLiteral("s%1").arg(i % sessions));
        message.setSenderId(QStringLiteral("200"));
        message.setType(2);
        message.setBody(QStringLiteral("报价单已发送，请查收"));
        message.setTime(1700000000000ull + quint64(i));
        context->OnAddMessage(message, true);
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("context_add_message_rate %.0f messages/s\n", messages / seconds);
    std::printf("context_add_message_total %.3f s\n", seconds);
    return 0;
}
