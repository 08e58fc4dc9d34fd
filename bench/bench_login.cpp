// How long a login takes until the platform reports it (event 1) against the
// local JSON-API fake and prosody: through the login dialog (from the
// dialog's construction, update check and account list included, with the
// login button pressed as soon as it can be), and as a restart with a token
// handed over. The baseline is the back end's login call alone.
#include "business/account/frmlogin.h"
#include "business/api/ApiService.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/shell/BusinessImpl.h"
#include "business/shell/LoginGuard.h"
#include "business/shell/StartupLogin.h"
#include "business/stores/DefaultPersistenceService.h"
#include "business/widgets/editors/CComboBoxLogin.h"
#include "platform/core/IContextService.h"
#include "platform/facade/KXPlatform.h"
#include "platform/im/KXImAccountServiceImpl.h"
#include "platform/im/KXImTiming.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "platform/services/KXSecretBox.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXProsodyServer.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Every round adds one sample to each of the three lists. With an even count such as 10, the
// median is the mean of the fifth and sixth sorted values.
constexpr int kRounds = 10;
const QString kAccessToken = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.c2Vzc2lvbi0xMDIzMQ.3f9a");

// Swallows Qt's log output so that writing it does not add to the measured times. main installs it
// unless KX_BENCH_LOG has a value.
void dropMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

// Sorts its own copy, so the caller's samples keep their round order. The list must hold at least
// one value, because an empty one would index -1.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const int n = values.size();
    // For 4, 1, 3, 2 the sorted middle pair gives (2 + 3) / 2 = 2.5; for three values it is the
    // one at index 1.
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

// Polls the platform's login flag so that the next login does not start while the previous one
// still counts as running. It is called between the timed functions, so this wait is in no sample.
void waitForIdle()
{
    StartupLogin::waitUntil([] { return !KXPlatform::instance()->isLogining(); }, 30, 5);
}

double dialogLogin()
{
    QElapsedTimer clock;
    clock.start();
    frmlogin dialog;
    // Supplies one account with its password in place of typed input. It is set before show(), so
    // the dialog has it by the time it appears.
    dialog.setLoginSource([] {
        KXLoginInfo info;
        info.setID(QStringLiteral("13800138000"));
        info.setPassword(QStringLiteral("secret-123"));
        info.setRememberPwd(true);
        return QList<KXLoginInfo>{info};
    });
    dialog.show();
    // The button is found by its object name. Renaming the widget makes this null, and the wait
    // below dereferences it.
    auto *button = dialog.findChild<QPushButton *>(QStringLiteral("pushButtonLogin"));
    // click() does nothing on a disabled button, so the press has to wait until the dialog enables
    // it.
    StartupLogin::waitUntil([button] { return button->isEnabled(); }, 30, 1);
    button->click();
    StartupLogin::waitUntil([&dialog] { return dialog.result() == QDialog::Accepted; }, 30, 1);
    // The clock is read before the dialog is destroyed, so its teardown is not counted.
    // Nanoseconds over 1e6 keep the fraction: 2,500,000 ns gives 2.5 ms.
    return clock.nsecsElapsed() / 1e6;
}

// Returns -1 for a failed login, a value no real duration can take, which main looks for after the
// rounds.
double tokenLogin()
{
    QElapsedTimer clock;
    clock.start();
    const bool ok = StartupLogin::loginWithToken(kAccessToken, 30);
    const double ms = clock.nsecsElapsed() / 1e6;
    return ok ? ms : -1;
}

double apiLogin()
{
    QElapsedTimer clock;
    clock.start();
    ApiResponse<LoginRespBody> reply;
    ApiService::instance()->login(QStringLiteral("13800138000"), QStringLiteral("secret-123"), &reply);
    return reply.isSuccess() ? clock.nsecsElapsed() / 1e6 : -1;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to happen before QApplication is constructed, since that is when Qt picks its platform
    // plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("KX_BENCH_LOG"))
        qInstallMessageHandler(dropMessages);
    QTemporaryDir dir;
    KXTestEnv::useAppDir(dir.path());
    KXConfiger::instance()->init(dir.filePath(QStringLiteral("config/kx.ini")));
    KXConfiger::instance()->setAppKey(QStringLiteral("kx.test/TRV"));

    KXProsodyServer server;
    KXJsonApiFake fake;
    // The conditions run left to right: the user is added only to a started server, and the fake
    // starts only once both steps have succeeded.
    if (!server.start() || !server.addUser(QStringLiteral("u10231"), QStringLiteral("im-7c1e4b2d"))
        || !fake.start(QString(), false, KXJsonApiFake::Serve::Operations)) {
        std::fprintf(stderr, "servers did not start: %s %s\n", qPrintable(server.errorText()),
                     qPrintable(fake.errorString()));
        return 1;
    }
    KXConfiger::instance()->setApiUrl(fake.url(QStringLiteral("/trv2")));
    const QJsonObject im{{"imDomain", server.domain()}, {"imIp", "127.0.0.1"},
                         {"imPcPort", QString::number(server.port())}};
    // These storage settings are placeholders; the bench starts no object store behind them.
    const QJsonObject oss{{"endpoint", "127.0.0.1:1"}, {"accessKeyId", "id"}, {"accessKeySecret", "secret"},
                          {"bucketName", "kx"}, {"imgServer", "127.0.0.1:1"}};
    const QJsonObject config{{"retCode", "200"}, {"retMsg", ""}, {"result", QJsonObject{{"im", im}, {"oss", oss}}}};
    // The fake answers this path with the configuration built above, which is how the client
    // learns prosody's address and port.
    fake.setRoute(QStringLiteral("/trv2/sys002"), KXJsonApiFake::Json,
                  QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact)));
    KXImTiming timing;
    // Hands the client the test server's own CA file, before the first login connects.
    timing.caFile = server.caFile();
    KXImAccountServiceImpl::setTiming(timing);

    KXPlatform *platform = KXPlatform::instance();
    IContextService *context = platform->getContextService();
    platform->init(new BusinessImpl(context),
                   new DefaultPersistenceService(context, KXSecretBox(dir.filePath(QStringLiteral("secret.key")))),
                   new KXCodecImpl);
    EventMessageReceiver::instance();

    QList<double> api, viaDialog, viaToken;
    // The three paths take turns within a round, so a slow spell of the machine tends to touch all
    // of them instead of one whole series.
    for (int i = 0; i < kRounds; ++i) {
        api.append(apiLogin());
        viaDialog.append(dialogLogin());
        waitForIdle();
        viaToken.append(tokenLogin());
        waitForIdle();
    }
    // One -1 in either list makes the minimum negative and ends the run before any median is
    // printed. min_element is dereferenced directly, which relies on kRounds being above zero.
    if (std::min({*std::min_element(api.begin(), api.end()), *std::min_element(viaToken.begin(), viaToken.end())}) < 0) {
        std::fprintf(stderr, "a login failed\n");
        return 1;
    }
    const double apiMedian = median(api);
    const double dialogMedian = median(viaDialog);
    const double tokenMedian = median(viaToken);
    std::printf("login_api_call_median %.1f ms\n", apiMedian);
    std::printf("login_dialog_to_event1_median %.1f ms\n", dialogMedian);
    std::printf("login_restart_token_to_event1_median %.1f ms\n", tokenMedian);
    std::printf("ratio dialog/api_call %.2f\n", dialogMedian / apiMedian);
    std::printf("ratio token/api_call %.2f\n", tokenMedian / apiMedian);

    // The shutdown calls run while the application object and both servers still exist, as those
    // locals are destroyed only when main returns.
    platform->uninit();
    KXOssInterface::GetInstance()->UninitOss();
    LoginGuard::release();
    return 0;
}
