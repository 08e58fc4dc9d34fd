/*
 * Checks what the login dialog makes of an update reply: whether it asks the user, starts the
 * updater, closes or stays usable. Each row puts a reply on one of two routes and shows the
 * dialog, while replaced message-box and updater hooks record the outcome without opening a box or
 * running a program. The end of the check is read from the register button, which is enabled if
 * the dialog stays, or from the dialog disappearing. The last test covers a start that skips the
 * check.
 */
#include "business/account/frmlogin.h"

#include "business/hubs/EventMessageReceiver.h"
#include "platform/core/KXAppPaths.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"
#include "ui/CKXMessageBox.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The back-end rows are measured against this number: 121 is newer, 120 is equal and brings no
// update.
constexpr int kLocalVersion = 120;
const QString kBackEndPath = QStringLiteral("/trv2-self/sys901");

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The quotation marks in the description are there on purpose: they must survive the trip through
// the updater's single argument, where check() compares them again.
QString backEndReply(const QString &retCode, int code, int forcible, const QString &url)
{
    const QJsonObject version{{"versionCode", code},
                              {"versionName", QStringLiteral("v%1").arg(code)},
                              {"downloadPath", url},
                              {"description", "修复\"登录\"问题"},
                              {"isForcible", forcible}};
    return compact({{"retCode", retCode}, {"retMsg", ""}, {"result", QJsonObject{{"appVersion", version}}}});
}

// The service has its own envelope and lower-case keys, and it names a version without a number
// that could be compared with kLocalVersion. It gives two download addresses, and the partial one
// decides: without it there is no update.
QString serviceReply(const QString &partialPath, int forcible)
{
    const QJsonObject info{{"versionname", "2.1.0"},
                           {"downloadpath", "https://pkg.example/2.1.0.zip"},
                           {"partdownloadpath", partialPath},
                           {"description", "新版"},
                           {"isforcible", forcible}};
    return compact({{"c", "0"}, {"m", ""}, {"p", info}});
}

} // namespace

class tst_LoginUpdateCheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void check_data();
    void check();
    void skippedAfterUpdate();

private:
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
};

void tst_LoginUpdateCheck::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->init(m_dir.filePath(QStringLiteral("config/kx.ini")));
    KXConfiger::instance()->setVersionCode(kLocalVersion);
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    QFile updater(KXAppPaths::path(QStringLiteral("updater")));
    // An empty file is enough, since the starter hook takes the place of a real program start.
    QVERIFY(updater.open(QIODevice::WriteOnly));
    EventMessageReceiver::instance();
}

void tst_LoginUpdateCheck::check_data()
{
    QTest::addColumn<bool>("service");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("answer");
    // What the updater hook reports back, while started below is the expectation that a start was
    // attempted. The two differ in the row "updater does not start", where starts is false and
    // started is true.
    QTest::addColumn<bool>("starts");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("message");

    const QString pkg = QStringLiteral("https://pkg.example/121.zip");
    const int yes = CKXMessageBox::Yes;
    const int cancel = CKXMessageBox::Cancel;
    QTest::newRow("newer, updated")          << false << backEndReply("200", 121, 0, pkg) << yes << true << true << true << true << "";
    QTest::newRow("newer, cancelled")        << false << backEndReply("200", 121, 0, pkg) << cancel << true << true << false << false << "";
    // The reply is marked as forcible, yet 120 against 120 is not newer, so nothing happens.
    QTest::newRow("equal")                   << false << backEndReply("200", 120, 1, pkg) << yes << true << false << false << false << "";
    // The answer is set to cancel to show that it has no say: a forced update asks no question,
    // starts the updater and closes the dialog.
    QTest::newRow("forced")                  << false << backEndReply("200", 121, 1, pkg) << cancel << true << false << true << true << "";
    // With nothing to download even a forced update is passed over, and the dialog stays usable.
    QTest::newRow("no package address")      << false << backEndReply("200", 121, 1, "") << yes << true << false << false << false << "";
    // The version in the reply is newer and forced, but a retCode other than 200 keeps it from
    // being considered.
    QTest::newRow("failed reply")            << false << backEndReply("500", 121, 1, pkg) << yes << true << false << false << false << "";
    // When an optional update cannot start, the user is told and can go on with the present
    // version. In the forced row that follows, the same failure closes the dialog.
    QTest::newRow("updater does not start")  << false << backEndReply("200", 121, 0, pkg) << yes << false << true << true << false
                                             << "更新程序启动失败：no such program";
    QTest::newRow("forced, updater does not start") << false << backEndReply("200", 121, 1, pkg) << yes << false << false << true << true
                                             << "更新程序启动失败：no such program。必须更新到新版本才能继续使用，程序将退出。";
    QTest::newRow("service, newer")          << true << serviceReply("https://pkg.example/2.1.0.part", 0) << yes << true << true << true << true << "";
    QTest::newRow("service, no partial path") << true << serviceReply("", 1) << yes << true << false << false << false << "";
}

void tst_LoginUpdateCheck::check()
{
    QFETCH(bool, service);
    QFETCH(QString, reply);
    QFETCH(int, answer);
    QFETCH(bool, starts);
    QFETCH(bool, asked);
    QFETCH(bool, started);
    QFETCH(bool, closed);
    QFETCH(QString, message);

    const QString path = service ? QString::fromLatin1(KXJsonApiFake::UpdatePath) : kBackEndPath;
    // A configured update address sends the question to the service, an empty one to the back end.
    // It is set in each row because the configuration is shared by all of them.
    KXConfiger::instance()->setAutoUpdateUrl(service ? m_fake.url(path) : QString());
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json, reply));

    frmlogin dialog;
    QStringList questions;
    QStringList messages;
    QList<QStringList> starts_;
    dialog.setLoginSource([] { return QList<KXLoginInfo>(); });
    // Only a question receives the row's answer; a plain message is always confirmed with Ok.
    // Keeping the two lists apart lets a row expect one without the other.
    dialog.setMessageBox([&](QWidget *, bool question, const QString &, const QString &text, int) {
        (question ? questions : messages).append(text);
        return question ? answer : int(CKXMessageBox::Ok);
    });
    dialog.setUpdaterStarter([&](const QString &program, const QStringList &arguments, QString *error) {
        starts_.append(QStringList{program} + arguments);
        // The text set here comes back in the expected message, as in "更新程序启动失败：no such program".
        if (!starts)
            *error = QStringLiteral("no such program");
        return starts;
    });
    dialog.show();
    auto *register_ = dialog.findChild<QPushButton *>(QStringLiteral("pushButtonRegister"));
    // Either state ends the wait. Waiting for the button alone would time out in the rows where
    // the dialog closes.
    QTRY_VERIFY(register_->isEnabled() || !dialog.isVisible());

    QCOMPARE(questions.size(), asked ? 1 : 0);
    if (asked)
        QVERIFY(questions.first().startsWith(QStringLiteral("发现新的版本")));
    QCOMPARE(!starts_.isEmpty(), started);
    QCOMPARE(!dialog.isVisible(), closed);
    QCOMPARE(register_->isEnabled(), !closed);
    QCOMPARE(messages.join(QLatin1Char('|')), message);
    if (!starts_.isEmpty()) {
        const QStringList call = starts_.first();
        QCOMPARE(call.at(0), KXAppPaths::path(QStringLiteral("updater")));
        QCOMPARE(call.size(), 2); // one argument, never a command string
        const QJsonObject argument = QJsonDocument::fromJson(call.at(1).toUtf8()).object();
        // QJsonObject returns its keys in sorted order, so the expected list has to be
        // alphabetical.
        QCOMPARE(argument.keys(), (QStringList{"appName", "appPath", "desc", "title", "url"}));
        QVERIFY(argument.value("url").toString().startsWith(QStringLiteral("https://pkg.example/")));
        QCOMPARE(argument.value("appPath").toString(), QCoreApplication::applicationFilePath());
        if (!service)
            QCOMPARE(argument.value("desc").toString(), QStringLiteral("修复\"登录\"问题"));
    }
    const QList<KXJsonApiFake::Request> sent = m_fake.requests(path);
    // In the rows where nothing is asked or started, this is the proof that the dialog put its
    // question at all and did not just skip the check.
    QVERIFY(!sent.isEmpty());
    QVERIFY(m_fake.reset());
}

// The updater starts the client again with "skip_update": no question to
// the back end, the account list at once.
void tst_LoginUpdateCheck::skippedAfterUpdate()
{
    KXConfiger::instance()->setAutoUpdateUrl(QString());
    // A forced newer version is on offer, so a check that ran in spite of "skip_update" would
    // start the updater and show in started.
    QVERIFY(m_fake.setRoute(kBackEndPath, KXJsonApiFake::Json,
                            backEndReply("200", 121, 1, QStringLiteral("https://pkg.example/121.zip"))));
    // Drops the requests recorded so far, so that the empty list expected at the end speaks for
    // this dialog alone.
    QVERIFY(m_fake.reset());
    frmlogin dialog;
    dialog.setCommandLine({QStringLiteral("kxclient"), QStringLiteral("skip_update")});
    dialog.setLoginSource([] { return QList<KXLoginInfo>(); });
    bool started = false;
    // The assignment is intended: it records the call and reports a successful start in one
    // expression.
    dialog.setUpdaterStarter([&started](const QString &, const QStringList &, QString *) { return started = true; });
    dialog.show();
    auto *register_ = dialog.findChild<QPushButton *>(QStringLiteral("pushButtonRegister"));
    QTRY_VERIFY(register_->isEnabled());
    QVERIFY(!started);
    QVERIFY(m_fake.requests(kBackEndPath).isEmpty());
}

QTEST_MAIN(tst_LoginUpdateCheck)
#include "tst_LoginUpdateCheck.moc"
