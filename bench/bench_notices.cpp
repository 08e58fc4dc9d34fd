// The message centre's notice views against a plain QListWidget of text rows
// holding the same notices, measured in the same run. Prints "name value
// unit" lines and a "ratio" line: the medians of 9 repetitions, each the two
// sides back to back (bench_notices [repetitions]; see BenchFigures.h).
//
// 20,000 stored notices, spread over the four notice types the views show,
// are loaded into the system, payment, fifth-family and trade-reminder views
// (each shown at its size), then 200 live notices arrive one by one and are
// handled before the next. The baseline puts the same notices, one text row
// each, into one list per type and adds the live ones on top. Runs under the
// offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "bench/BenchFigures.h"
#include "business/messages/DAKMsgView.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/conversation/SessionOperations.h"
#include "business/hubs/PushMessageReceiver.h"
#include "business/messages/DealMsgView.h"
#include "business/messages/SystemMsgView.h"
#include "business/messages/ZIBMsgView.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXAppPaths.h"
#include "platform/core/KXMessage.h"
#include "platform/facade/KXPlatform.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kStored = 20000;
// Per repetition: nine repetitions of 1,000 ran for many minutes.
constexpr int kLive = 200;
const int kTypes[] = {300, 500, 600, 100};
const QDateTime kFirst(QDate(2026, 1, 1), QTime(8, 0));

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

QVariantMap noticeMap(int n, int noticeType, const QDateTime &created)
{
    const QVariantMap params{{"distinct", n % 7 == 0 ? QStringLiteral("order-%1").arg(n) : QString()},
                             {"roomId", QStringLiteral("room-%1").arg(n % 50)}, {"orderSn", "SO-1"}};
    return {{"seq", QStringLiteral("n-%1").arg(n)}, {"busiType", noticeType == 100 ? "INQ_S_001" : "9001"},
            {"noticeType", noticeType}, {"title", QStringLiteral("通知标题 %1").arg(n)},
            {"content", QStringLiteral("订单 %1 的状态已更新，请及时查看处理。").arg(n).repeated(1 + n % 3)},
            {"params", params}, {"createTime", created}};
}

// Stored notices in the context, a few minutes apart over about two months.
void fileStored()
{
    QMap<QString, KXMessage> notices;
    for (int n = 0; n < kStored; ++n) {
        const QDateTime created = kFirst.addSecs(n * 240);
        KXMessage message;
        message.setID(QStringLiteral("n-%1").arg(n));
        message.setType(23);
        message.setTime(quint64(created.toMSecsSinceEpoch()));
        message.setExtendParam(QStringLiteral("msg_map"), noticeMap(n, kTypes[n % 4], created), "business");
        notices.insert(message.getID(), message);
    }
    for (const KXMessage &message : notices)
        context()->OnAddNotifyMessage(message);
}

QList<PushMessage> liveNotices()
{
    QList<PushMessage> live;
    for (int i = 0; i < kLive; ++i) {
        const int n = kStored + i;
        PushMessage notice;
        notice.loadMap(noticeMap(n, kTypes[i % 4], kFirst.addSecs(n * 240)));
        live << notice;
    }
    return live;
}

struct Times
{
    qint64 loadMs;
    qint64 liveMs;
    int cards;
};

Times views()
{
    Times times{};
    QElapsedTimer timer;
    timer.start();
    SystemMsgView system;
    DAKMsgView payments;
    ZIBMsgView zib;
    DealMsgView trades;
    system.loadHistory();
    trades.loadHistory();
    payments.loadHistory();
    zib.loadHistory();
    for (QWidget *view : QList<QWidget *>{&system, &payments, &zib, &trades})
        view->show();
    QCoreApplication::processEvents();
    times.loadMs = timer.elapsed();

    const QList<PushMessage> live = liveNotices();
    timer.restart();
    for (const PushMessage &notice : live) {
        PushMessageReceiver::instance()->notifyPushMessage(notice);
        QCoreApplication::processEvents();
    }
    times.liveMs = timer.elapsed();
    times.cards = system.cards().size() + payments.cards().size() + zib.cards().size() + trades.listWidget()->count();
    return times;
}

Times plainLists()
{
    Times times{};
    QElapsedTimer timer;
    timer.start();
    std::map<int, std::unique_ptr<QListWidget>> lists;
    for (int type : kTypes) {
        auto list = std::make_unique<QListWidget>();
        for (const PushMessage &notice : getPushMessages(type)) {
            auto *row = new QListWidgetItem(notice.title + QLatin1Char('\n') + notice.content);
            row->setSizeHint(QSize(530, 66));
            list->insertItem(0, row);
        }
        list->resize(540, 500);
        list->show();
        lists[type] = std::move(list);
    }
    QCoreApplication::processEvents();
    times.loadMs = timer.elapsed();

    const QList<PushMessage> live = liveNotices();
    timer.restart();
    for (const PushMessage &notice : live) {
        auto *row = new QListWidgetItem(notice.title + QLatin1Char('\n') + notice.content);
        row->setSizeHint(QSize(530, 66));
        lists[notice.noticeType]->insertItem(0, row);
        QCoreApplication::processEvents();
    }
    times.liveMs = timer.elapsed();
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
    fileStored();

    const int repetitions = BenchFigures::repetitions(argc, argv);
    std::vector<Times> shown(static_cast<size_t>(repetitions));
    std::vector<Times> baseline(static_cast<size_t>(repetitions));
    BenchFigures::inTurns(
        repetitions, [&](int i) { shown[size_t(i)] = views(); },
        [&](int i) { baseline[size_t(i)] = plainLists(); });

    BenchFigures figures;
    for (int i = 0; i < repetitions; ++i) {
        const Times &v = shown[size_t(i)];
        const Times &b = baseline[size_t(i)];
        figures.add("notice_views_cards", v.cards, "count");
        figures.add("notice_views_load", v.loadMs, "ms");
        figures.add("notice_views_live", v.liveMs, "ms");
        figures.add("plain_list_widget_load", b.loadMs, "ms");
        figures.add("plain_list_widget_live", b.liveMs, "ms");
        figures.add("notice_views_total", v.loadMs + v.liveMs, "ms");
        figures.add("plain_list_widget_total", b.loadMs + b.liveMs, "ms");
    }
    for (int i = 0; i < repetitions; ++i)
        figures.addRatio(shown[size_t(i)].loadMs + shown[size_t(i)].liveMs,
                         baseline[size_t(i)].loadMs + baseline[size_t(i)].liveMs);
    std::printf("repetitions %d count\n", repetitions);
    figures.print();
    return 0;
}
