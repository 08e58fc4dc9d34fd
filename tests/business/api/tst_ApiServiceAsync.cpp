/*
 * Sends verification-code requests from background jobs to a fake JSON API and checks that results
 * and announcements reach the page on the thread it lives in. The jobs share the ApiService
 * singleton and the logged-in state in DataContext, which the test thread keeps rewriting while
 * they run. A second test deletes the page while its job is held back and uses an instance count
 * to see that the undelivered response is freed. initTestCase has to come first: it points the
 * configuration at the fake, widens the thread pool and creates the service.
 */
#include "business/api/ApiService.h"

#include "business/context/DataContext.h"
#include "platform/core/BackgroundWorker.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include <atomic>

namespace {

// A response that counts the live ones, so a lost one shows in every build.
struct CountedResponse : ApiResponse<VerificationCodes>
{
    // Atomic because the response is created in a pool thread while the test thread reads the
    // count.
    static std::atomic<int> alive;
    CountedResponse() { ++alive; }
    ~CountedResponse() { --alive; }
};
std::atomic<int> CountedResponse::alive{0};

class Page : public QObject
{
    Q_OBJECT
public:
    QList<QThread *> threads;
    QStringList codes;
    int nulls = 0;
    int announced = 0;

public slots:
    void onReturnMessage(ApiResponseHeader header)
    {
        threads << QThread::currentThread();
        announced += header.isSuccess() ? 1 : 0;
    }

public:
    // Plain members: the worker hands them their results through a functor.
    void on_apiGetVerificationCode_finished(std::unique_ptr<ApiResponse<VerificationCodes>> response)
    {
        threads << QThread::currentThread();
        if (!response) {
            ++nulls;
            return;
        }
        // A failed reply adds its message instead of the id, so it still counts towards the
        // awaited size and then fails the comparison of the ids.
        codes << (response->isSuccess() ? response->getBody().verId : response->getReturnMsg());
    }
    void onCounted(std::unique_ptr<CountedResponse> response)
    {
        threads << QThread::currentThread();
        codes << (response ? response->getReturnMsg() : QString());
    }
};

} // namespace

// Operations run as background jobs of pages while the window thread
// changes the logged-in state, as during a token refresh.
class tst_ApiServiceAsync : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void resultsReachThePageOnItsThread();
    void resultOfAClosedPageIsFreed();

private:
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
};

void tst_ApiServiceAsync::initTestCase()
{
    QVERIFY(m_dir.isValid());
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->init(m_dir.filePath(QStringLiteral("config/kx.ini")));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    // The pool's default follows the number of cores; without a minimum, a small machine would run
    // few of the jobs at the same time.
    if (QThreadPool::globalInstance()->maxThreadCount() < 10)
        QThreadPool::globalInstance()->setMaxThreadCount(10);
    ApiService::instance(); // made here, as the client's start-up does
}

void tst_ApiServiceAsync::resultsReachThePageOnItsThread()
{
    constexpr int kCalls = 20;
    Page page;
    // As the main window listens: queued onto this thread.
    connect(ApiService::instance(), &ApiService::setReturnMessage, &page, &Page::onReturnMessage);
    for (int i = 0; i < kCalls; ++i) {
        BackgroundWorker::instance()->startWithSlot(
            [i] {
                auto *response = new ApiResponse<VerificationCodes>;
                // The index is padded to four digits, so i = 7 gives 13800130007 and each call has
                // a number of its own.
                ApiService::instance()->getVerificationCode(QStringLiteral("1380013%1").arg(i, 4, 10, QLatin1Char('0')),
                                                            response);
                return response;
            },
            &page, &Page::on_apiGetVerificationCode_finished);
        // Rewritten without waiting for the job just started, so requests are built while the
        // token and the user record change.
        UserInfo myself;
        myself.id = i + 1;
        myself.organID = 5120;
        DataContext::setMyself(myself);
        DataContext::setAccessToken(QStringLiteral("token-%1").arg(i));
    }

    QTRY_COMPARE_WITH_TIMEOUT(page.codes.size(), kCalls, 60000);
    QTRY_COMPARE(page.announced, kCalls);
    QCOMPARE(page.codes.count(QStringLiteral("verId-3434")), kCalls);
    // Each call leaves two entries, one from the signal and one from its result: 40 for 20 calls.
    QCOMPARE(page.threads.size(), 2 * kCalls);
    for (QThread *thread : qAsConst(page.threads))
        QCOMPARE(thread, QThread::currentThread());

    // Every request carried a whole token and the ids of one user record.
    const QList<KXJsonApiFake::Request> sent = m_fake.requests(QStringLiteral("/trv2/sys001"));
    QCOMPARE(sent.size(), kCalls);
    for (const KXJsonApiFake::Request &request : sent) {
        // An empty token is accepted because a job may build its request before the loop has set
        // the first one.
        QVERIFY2(request.body.contains(QLatin1String("\"accessToken\":\"token-"))
                         || request.body.contains(QLatin1String("\"accessToken\":\"\"")),
                 qPrintable(request.body));
        QVERIFY2(request.body.contains(QLatin1String("\"organId\":")), qPrintable(request.body));
    }
}

void tst_ApiServiceAsync::resultOfAClosedPageIsFreed()
{
    QSemaphore mayFinish;
    auto *page = new Page;
    BackgroundWorker::instance()->startWithSlot(
        [&mayFinish] {
            auto *response = new CountedResponse;
            ApiService::instance()->getVerificationCode(QStringLiteral("13800138000"), response);
            mayFinish.acquire();
            return response;
        },
        page, &Page::onCounted);
    // The job is still blocked in acquire() or earlier, so its result cannot be handed over before
    // the page is gone.
    delete page;
    mayFinish.release();
    // The job refers to the semaphore on this stack, so it has to end before the function returns.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(60000));
    QCoreApplication::sendPostedEvents();
    QTRY_COMPARE(CountedResponse::alive.load(), 0);
}

QTEST_GUILESS_MAIN(tst_ApiServiceAsync)
#include "tst_ApiServiceAsync.moc"
