// Server history merged into a session: 10,000 records into a session that
// holds 10,000, against one sorted std::merge of plain structs.
#include "business/api/records/MsgRecordsBody.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/conversation/SessionHistory.h"
#include "business/stores/ISessionHistoryStore.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/chat/KXSqliteHistoryStore.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Times mergeServerMessages plus the sorted read that follows, and sets it against std::merge over
// structs built from the same records. The comparison runs twice, with the store flag off and then
// on, each time on its own session filled beforehand by an untimed merge. Two further loops time
// the decoding and the bare JSON parsing of the same incoming bodies. The platform, the history
// store and the login are set up before the first session is added.
constexpr int kCount = 10000;

MsgRecordsBody makeRecords(const QString &prefix, qint64 firstTime)
{
    MsgRecordsBody body;
    for (int i = 0; i < kCount; ++i) {
        MsgRecord r;
        // The step of 2 lets two batches interleave: held starts at 1700000000000 and takes the
        // even times, incoming starts one later and takes the odd ones. Incoming record i
        // therefore falls between held records i and i + 1, and no two times are equal.
        r.timePeg = firstTime + qint64(i) * 2;
        r.sengderJid = QStringLiteral("200@kx.bench");
        // %2 occurs twice and both take i, so record 5 of held gets the key held-5 and the text
        // "message 5". The prefix keeps the keys of the two batches apart.
        r.body = QStringLiteral("{\"type\":\"text\",\"sendMsgKey\":\"%1-%2\",\"content\":{\"text\":\"message %2\"},"
                                "\"user\":{\"nick\":\"n\"}}").arg(prefix).arg(i);
        body.msgList << r;
    }
    return body;
}

struct PlainMessage
{
    unsigned long long time;
    std::string id;
    std::string sender;
    std::string text;
    // Orders by time alone, which is what std::merge needs from both inputs; makeRecords already
    // yields ascending times.
    bool operator<(const PlainMessage &other) const { return time < other.time; }
};

// The conversion to std::string happens here, before the baseline's timer restarts, so it does not
// count against the plain merge.
std::vector<PlainMessage> plain(const MsgRecordsBody &body)
{
    std::vector<PlainMessage> out;
    out.reserve(size_t(body.msgList.size()));
    for (const MsgRecord &r : body.msgList)
        out.push_back({quint64(r.timePeg), r.ts.toStdString(), r.sengderJid.toStdString(), r.body.toStdString()});
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The debug level is off, as in a release set-up; QT_LOGGING_RULES in the
    // environment still switches it on for a run with the trace lines.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTemporaryDir dir;
    KXTestEnv::useAppDir(dir.path());
    KXConfiger::instance()->setImServer(QStringLiteral("kx.bench"), QStringLiteral("127.0.0.1"), 5222);
    auto *store = new KXSqliteHistoryStore(dir.filePath(QStringLiteral("bench.db")));
    KXPlatform::instance()->init(new KXStubBusiProcess, store, new KXCodecImpl);
    ISessionHistoryStore::install(store); // as the client shell installs its store
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    KXPlatform::instance()->getContextService()->OnSetLoginInfo(login);

    const MsgRecordsBody held = makeRecords(QStringLiteral("held"), 1700000000000);
    const MsgRecordsBody incoming = makeRecords(QStringLiteral("new"), 1700000000001);

    for (bool storeFlag : {false, true}) {
        ChatSession fresh;
        // The flag formats as 0 or 1, giving each pass a session id of its own.
        fresh.setID(QStringLiteral("tev_1_bench%1@muc.kx.bench").arg(storeFlag));
        ChatSession *session = static_cast<ChatSession *>(KXPlatform::instance()->getContextService()->OnAddSession(fresh));
        // The flag is false here in both passes, so only the timed merge differs between them.
        mergeServerMessages(session, held, false, false);

        QElapsedTimer timer;
        timer.start();
        mergeServerMessages(session, incoming, storeFlag, false);
        // Read inside the timed part so that both sides end with messages in time order.
        const QList<KXMessage *> sorted = session->getSortedMessages();
        const qint64 mergeNs = timer.nsecsElapsed();

        std::vector<PlainMessage> a = plain(held);
        std::vector<PlainMessage> b = plain(incoming);
        timer.restart();
        // Allocating the result is timed too, and std::merge copies the structs with their strings
        // into it.
        std::vector<PlainMessage> merged(a.size() + b.size());
        std::merge(a.begin(), a.end(), b.begin(), b.end(), merged.begin());
        const qint64 baselineNs = timer.nsecsElapsed();

        const char *name = storeFlag ? "history_merge_stored" : "history_merge";
        std::printf("%s %.3f ms\n", name, mergeNs / 1e6);
        std::printf("%s_messages %d count\n", name, sorted.size());
        std::printf("plain_std_merge %.3f ms\n", baselineNs / 1e6);
        // At least 1 ns is assumed for the baseline, so the division cannot be by zero.
        std::printf("ratio %.1f %s/plain_std_merge\n", double(mergeNs) / double(qMax<qint64>(1, baselineNs)), name);
    }

    // Where the merge's time goes: the codec's share of it, and the bare JSON
    // parse inside the codec, which no merge of server bodies can avoid.
    QElapsedTimer timer;
    timer.start();
    KXCodecImpl codec;
    for (const MsgRecord &r : incoming.msgList) {
        KXMessage message;
        codec.decode(&message, r.body);
    }
    std::printf("codec_decode_%d %.3f ms\n", kCount, timer.nsecsElapsed() / 1e6);
    timer.restart();
    // Printed as part of the figure's name, which shows how many bodies parsed as objects.
    int objects = 0;
    for (const MsgRecord &r : incoming.msgList)
        objects += QJsonDocument::fromJson(r.body.toUtf8()).isObject() ? 1 : 0;
    std::printf("json_parse_%d %.3f ms\n", objects, timer.nsecsElapsed() / 1e6);
    return 0;
}
