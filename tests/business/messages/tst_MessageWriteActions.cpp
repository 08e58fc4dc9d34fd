#include "business/messages/BusiGroupMsgItemWidget.h"
#include "business/messages/CButtonWidget.h"
#include "business/messages/DealMsgItemWidget.h"
#include "business/messages/NoticeActions.h"
#include "business/messages/PayAccountDlg.h"
#include "business/messages/SystemMsgItemWidget.h"
#include "business/services/PushMessage.h"
#include "business/services/WriteVerdict.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXMessage.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/messages/KXNoticeRecorder.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString kCreatePath = QStringLiteral("/oc2/bpfs011");
const QString kDeletePath = QStringLiteral("/oc2/bpfs013");
const QString kListPath = QStringLiteral("/oc2/bpfs014");
const QString kStorePath = QStringLiteral("/trv2/odss007");
const QString kJoinPath = QStringLiteral("/trv2/gis016");
const QString kStatusPath = QStringLiteral("/trv2/gis017");
const QString kAgreePath = QStringLiteral("/trv2/grpagree007");
const QString kRoomPath = QStringLiteral("/trv2/rms012");
const QString kRefusal = QStringLiteral("不允许此操作");
const QString kBusiness = QStringLiteral("business");

QString ok(const QJsonValue &result = QJsonObject())
{
    return KXApiTestTools::reply(QStringLiteral("200"), result);
}

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// Files the notice in the context, as the push receiver does.
void file(PushMessage &n)
{
    KXMessage message;
    message.setID(n.seq);
    message.setType(23);
    context()->OnAddNotifyMessage(message);
    n.sourceMessage = context()->GetNotifyMessage(n.seq);
}

// What the store kept of the notice.
QVariant stored(const QString &seq, const QString &key)
{
    auto *store = static_cast<KXMemoryPersistence *>(KXPlatform::instance()->getDataPersistence());
    KXMessage row;
    row.loadMap(store->messageRows().value(seq));
    return row.getExtendParam(key, kBusiness);
}

int applications(KXJsonApiFake &fake)
{
    int count = 0;
    for (const QVariantMap &sent : KXApiTestTools::sentParams(fake, kRoomPath))
        count += sent.value(QStringLiteral("check")).toInt() == 3;
    return count;
}

} // namespace

// The write actions of the message centre, for each way the answer can go
// wrong: what the client keeps, what the user is told (once), and that the
// server was asked once.
class tst_MessageWriteActions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void writeActions_data();
    void writeActions();

private:
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_fake;
    std::function<void()> m_onPrompt; // what the application prompt does before it agrees
};

void tst_MessageWriteActions::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    // One attempt: a lost connection is not asked again.
    ApiServiceBase::DefaultAttempts = 1;
    DealMsgItemWidget::setApplyPrompt([this](QWidget *, bool) {
        if (m_onPrompt)
            m_onPrompt();
        return true;
    });
}

void tst_MessageWriteActions::init()
{
    QVERIFY(m_fake.reset());
    m_onPrompt = {};
    KXConfiger::instance()->setSingleGroup(QString());
}

void tst_MessageWriteActions::cleanup()
{
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QCoreApplication::processEvents();
}

void tst_MessageWriteActions::writeActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("answer"); // refused, none, closed, twice
    QTest::addColumn<QStringList>("told");
    // What the client kept or showed of a yes: the notice's stored answer,
    // the reloaded account list, the join button on again.
    QTest::addColumn<int>("kept");

    struct Action
    {
        const char *name;
        QString path;
        QString success;   // the box of a yes
        QList<int> kept;   // refused, no answer, closed, second click
        bool window = true; // "closed" has a window to close
        QString subject;    // how a failure told away from the window names it
    };
    const QString joined = QStringLiteral("加入群通知成功！");
    const QList<Action> actions{
            {"new account", kCreatePath, QString(), {0, 0, 0, 1}},
            {"delete account", kDeletePath, QString(), {0, 0, 0, 1}},
            {"store-manage answer", kStorePath, QString(), {0, 0, 1, 1}},
            // Shown over the main window, whichever it is by then: also once
            // the card is gone.
            {"join from the card", kJoinPath, joined, {0, 0, 1, 1}},
            // Started from no window: nothing to close, and the failure,
            // told over whatever window is up, names the group's notice.
            {"group agreement", kAgreePath, QString(), {0, 0, 0, 1}, false, QStringLiteral("“群通知”")},
            {"chat room application", kRoomPath, QStringLiteral("发送申请成功，等待同意！"), {1, 1, 0, 1}},
    };
    for (const Action &action : actions) {
        const QStringList yes = action.success.isEmpty() ? QStringList() : QStringList{action.success};
        const QStringList closed = action.path == kJoinPath ? yes : QStringList();
        KXApiTestTools::addWriteActionRows(action.name, action.path, kRefusal, closed, yes, action.kept,
                                           action.window, action.subject);
    }
    // A yes whose answer does not read is a yes: what needs nothing of the
    // answer is done as on a yes, so that nothing invites a second. The new
    // account's form empties and the list is read again; the notice keeps
    // the answer the server took; the join is marked (only which outcome it
    // was is the answer's); the application is sent.
    QTest::newRow("new account: a yes whose answer does not read")
            << "new account" << kCreatePath << "unread" << QStringList() << 1;
    QTest::newRow("store-manage answer: a yes whose answer does not read")
            << "store-manage answer" << kStorePath << "unread" << QStringList() << 1;
    QTest::newRow("join from the card: a yes whose answer does not read")
            << "join from the card" << kJoinPath << "unread" << QStringList{WriteVerdict::unreadWriteText(false)} << 1;
    QTest::newRow("chat room application: a yes whose answer does not read")
            << "chat room application" << kRoomPath << "unread" << QStringList{"发送申请成功，等待同意！"} << 1;
    // The check ahead of the application changes nothing: a reply that does
    // not read fails it, and nothing is said to have been submitted.
    QTest::newRow("membership check: a reply that does not read")
            << "membership check" << kRoomPath << "unread" << QStringList{WriteVerdict::unreadText()} << 1;
}

void tst_MessageWriteActions::writeActions()
{
    QFETCH(QString, action);
    QFETCH(QString, path);
    QFETCH(QString, answer);
    QFETCH(QStringList, told);
    QFETCH(int, kept);

    KXBoxAnswerer boxes;
    KXNoticeRecorder recorder;
    const QString refusal = QStringLiteral(R"({"retCode":"403","retMsg":"%1","errMsg":""})").arg(kRefusal);
    const QString yes = path == kJoinPath ? ok(QJsonObject{{"status", 1}})
            : path == kRoomPath           ? ok(QJsonObject{{"exist", 0}, {"applay", 0}})
                                          : ok();
    const auto route = [&] {
        if (answer == QLatin1String("refused"))
            return m_fake.setRoute(path, KXJsonApiFake::Json, refusal);
        if (answer == QLatin1String("none"))
            return m_fake.setRoute(path, KXJsonApiFake::Close);
        if (answer == QLatin1String("unread"))
            return m_fake.setRoute(path, KXJsonApiFake::Json, ok(QJsonArray{1}));
        return m_fake.setRoute(path, KXJsonApiFake::Hold, yes, 30);
    };
    // How many of the requests to path are the action's.
    std::function<int()> sent = [this, path] { return m_fake.requests(path).size(); };
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    QStringList questions;

    std::unique_ptr<QWidget> window;
    std::function<void()> click;
    std::function<int()> keptNow;
    // The second click has come to its end (it may need an answer of its own).
    std::function<bool()> secondDone = [] { return true; };
    PushMessage notice;
    notice.seq = QStringLiteral("seq-") + tag;
    notice.title = QStringLiteral("群通知");
    notice.noticeType = 200;
    notice.createTime = QDateTime(QDate(2026, 3, 10), QTime(14, 5));
    if (action == QLatin1String("new account")) {
        auto dialog = std::make_unique<PayAccountDlg>();
        const PayAccountDlg::Page &page = dialog->page(0);
        page.account->setText(QStringLiteral("6222009"));
        page.name->setText(QStringLiteral("赵六"));
        QPushButton *ok = page.ok;
        click = [ok] { ok->click(); };
        keptNow = [this] { return m_fake.requests(kListPath).size(); };
        window = std::move(dialog);
    } else if (action == QLatin1String("delete account")) {
        auto cell = std::make_unique<CButtonWidget>(QStringLiteral("6"));
        auto reloads = std::make_shared<int>(0);
        QObject::connect(cell.get(), &CButtonWidget::updateTable, [reloads] { ++*reloads; });
        QPushButton *button = cell->button();
        click = [button] { button->click(); };
        keptNow = [reloads] { return *reloads; };
        questions << QStringLiteral("您确定要删除该账户吗？");
        window = std::move(cell);
    } else if (action == QLatin1String("store-manage answer")) {
        notice.busiType = QStringLiteral("11001");
        notice.busiTypeNo = 11001;
        notice.noticeType = 300;
        notice.content = QStringLiteral("邀请");
        notice.params = {{"id", "77"}};
        file(notice);
        auto card = std::make_unique<SystemMsgItemWidget>(notice);
        QPushButton *agree = card->pushButtonAgree();
        click = [agree] { agree->click(); };
        const QString seq = notice.seq;
        keptNow = [seq] { return stored(seq, QStringLiteral("Handled")).toInt(); };
        window = std::move(card);
    } else if (action == QLatin1String("join from the card")) {
        notice.busiType = QStringLiteral("8002");
        notice.busiTypeNo = 8002;
        notice.params = {{"grpId", 9}};
        file(notice);
        auto card = std::make_unique<BusiGroupMsgItemWidget>(notice);
        QPushButton *agree = card->agreeButton();
        click = [agree] { QTest::mouseClick(agree, Qt::LeftButton); };
        const QString seq = notice.seq;
        keptNow = [seq] { return int(stored(seq, QStringLiteral("Handled")).toBool()); };
        // The card turns answered on a yes, whether or not its answer reads.
        if (answer == QLatin1String("unread")) {
            const QPointer<QPushButton> button(agree);
            keptNow = [seq, button] {
                return int(stored(seq, QStringLiteral("Handled")).toBool() && button && !button->isEnabled());
            };
        }
        window = std::move(card);
    } else if (action == QLatin1String("group agreement")) {
        notice.busiType = QStringLiteral("8001");
        notice.busiTypeNo = 8001;
        notice.params = {{"grpId", 9}};
        file(notice);
        QVERIFY(m_fake.setRoute(kStatusPath, KXJsonApiFake::Json, ok(QJsonObject{{"agreement", 0}, {"id", 77}})));
        click = [notice] { openNoticeDetail(notice, nullptr); };
        // The second opening reads the status again and runs its dialog.
        secondDone = [&recorder] {
            int shown = 0;
            for (const QJsonValue &action : recorder.actions())
                shown += action.toObject().value("dialog").toString() == QLatin1String("exec");
            return shown == 2;
        };
        const QString seq = notice.seq;
        keptNow = [seq] { return int(stored(seq, QStringLiteral("Handled")).toBool()); };
    } else {
        // The membership check says no member; the application follows the prompt.
        if (action == QLatin1String("membership check"))
            QVERIFY(route());
        else
            QVERIFY(m_fake.setRoute(kRoomPath, KXJsonApiFake::Json, ok(QJsonObject{{"exist", 0}, {"applay", 0}})));
        m_onPrompt = [&route] { QVERIFY(route()); };
        notice.busiType = QStringLiteral("INQ_S_001");
        notice.noticeType = 100;
        notice.params = {{"roomId", QStringLiteral("room-%1@muc.example").arg(tag)}};
        auto card = std::make_unique<DealMsgItemWidget>();
        card->setPushMessage(notice);
        QPushButton *join = card->pushButtonJoin();
        click = [join] { join->click(); };
        const QPointer<QPushButton> guarded(join);
        keptNow = [guarded] { return int(guarded && guarded->isEnabled()); };
        if (action == QLatin1String("membership check"))
            sent = [this] { return int(m_fake.requests(kRoomPath).size()); };
        else
            sent = [this] { return applications(m_fake); };
        window = std::move(card);
    }
    if (window)
        window->show();
    if (path != kRoomPath)
        QVERIFY(route());

    click();
    QTRY_COMPARE(sent(), 1);
    if (answer == QLatin1String("twice")) {
        QVERIFY(KXTestEnv::loopTurns());
        click();
        QTRY_VERIFY(secondDone());
    } else if (answer == QLatin1String("closed")) {
        window.reset(); // as the list or the opener does
    }
    if (answer == QLatin1String("closed") || answer == QLatin1String("twice"))
        QVERIFY(m_fake.release(path));
    QVERIFY(KXTestEnv::drainBackgroundWork());

    QTRY_COMPARE(boxes.texts, questions + told);
    QTRY_COMPARE(keptNow(), kept);
    QCOMPARE(sent(), 1);
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QCOMPARE(boxes.texts, questions + told);
    if (answer == QLatin1String("unread") && action == QLatin1String("new account"))
        QVERIFY(static_cast<PayAccountDlg *>(window.get())->page(0).account->text().isEmpty());
    if (action == QLatin1String("membership check"))
        QCOMPARE(applications(m_fake), 0);
}

QTEST_MAIN(tst_MessageWriteActions)
#include "tst_MessageWriteActions.moc"
