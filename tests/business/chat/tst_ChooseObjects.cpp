/*
 * Tests the page that lists an organisation's members, and the list models of the choosing
 * windows. The page tests run against a fake server: setOrganId sends a request, the reply fills
 * the table, and pageRows turns the table into strings that can be compared whole. The model tests
 * need no server: makeModel creates a model from a short name, rows of plain strings are inserted,
 * and the values are read back by role. Roles are written as offsets from Qt::UserRole throughout.
 */
#include "business/chat/CChooseDiffAllianceObjecterModel.h"
#include "business/chat/CChooseFriendModel.h"
#include "business/chat/CChooseObjecterModel.h"
#include "business/chat/CChooseobjecterPage.h"
#include "business/chat/CChooseObjectsModel.h"
#include "business/chat/CChooseRoomMemberModel.h"

#include "business/services/WriteVerdict.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/CTableView.h"
#include "business/widgets/delegates/CStyledItemDelegate.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <memory>

namespace {

const QString kMembersPath = QStringLiteral("/trv2/sps005");

// Builds the reply of the members read from ids alone. Only 201 is online: "201" becomes nick n201
// with isOnline 1, "777" becomes n777 with 0. An empty list still gives a valid 200 reply, and an
// empty id gives a member without one.
QString members(const QStringList &ids)
{
    QJsonArray list;
    for (const QString &id : ids)
        list.append(QJsonObject{{QStringLiteral("buId"), id},
                                {QStringLiteral("nickName"), QStringLiteral("n") + id},
                                {QStringLiteral("isOnline"), id == QLatin1String("201") ? 1 : 0}});
    return KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("employeeList"), list}});
}

// Each row as "buId|avatar|nick|presence".
QStringList pageRows(CChooseobjecterPage &page)
{
    QAbstractItemModel *model = page.findChild<CTableView *>(QStringLiteral("tableViewObjecters"))->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        QStringList cells;
        // The order here fixes the order in the string: 1 is the id, 2 the avatar, 3 the nick and
        // 31 the presence. A missing value turns into an empty cell, as in "777||n777|0".
        for (int role : {1, 2, 3, 31})
            cells << model->data(index, Qt::UserRole + role).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Returns a fresh model that belongs to the caller, through the base class the tests insert into
// and read from. The last line takes any name not matched above, and "member" in the data rows
// relies on it.
std::unique_ptr<CFriendDataBaseModel> makeModel(const QString &name)
{
    if (name == QLatin1String("objecter"))
        return std::make_unique<CChooseObjecterModel>();
    if (name == QLatin1String("objects"))
        return std::make_unique<CChooseObjectsModel>();
    if (name == QLatin1String("alliance"))
        return std::make_unique<CChooseDiffAllianceObjecterModel>();
    if (name == QLatin1String("friend"))
        return std::make_unique<CChooseFriendModel>();
    return std::make_unique<CChooseRoomMemberModel>();
}

} // namespace

class tst_ChooseObjects : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void membersListed();
    void laterOrganisationWins();
    void failedMembersReadSaysSoInPlace_data();
    void failedMembersReadSaysSoInPlace();
    void sendMessage_data();
    void sendMessage();
    void roles_data();
    void roles();
    void checking_data();
    void checking();

private:
    // Must stay ahead of the rig: members are destroyed in reverse order, so the directory goes
    // after the rig that was started on its path.
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_fake;
};

void tst_ChooseObjects::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    // Retries follow each other without a pause. Their number is left alone here; the test of
    // failed reads narrows it for itself with OneAttempt.
    ApiServiceBase::RetryInterval = 0;
    // Makes 201 known to the context, which is where its avatar cell comes from. The reply carries
    // no avatar, so 777, which is not added, shows none.
    KXChatTestRig::addUser(QStringLiteral("201"), 30, QStringLiteral("33"))->setAvatar(QStringLiteral("avatar201.png"));
}

// Runs before every data row and is also called inside failedMembersReadSaysSoInPlace to bring the
// service back. The shell's events are cleared because sendMessage looks through all that have
// been recorded. Of the three ids in the route, 100 is the one the page has to leave out.
void tst_ChooseObjects::init()
{
    QVERIFY(m_fake.reset());
    m_rig.shell.clear();
    QVERIFY(m_fake.setRoute(kMembersPath, KXJsonApiFake::Json,
                            members({QStringLiteral("201"), QStringLiteral("100"), QStringLiteral("777")})));
}

// Follows a good read from request to rows. An empty organisation id must send nothing; 33 must be
// asked for with type 2 and without a purchasing parameter.
void tst_ChooseObjects::membersListed()
{
    CChooseobjecterPage page(nullptr);
    page.setOrganId(QString());
    QVERIFY(m_fake.requests(kMembersPath).isEmpty());

    page.setOrganId(QStringLiteral("33"));
    // The own user is left out; a member the context does not know has no avatar.
    QTRY_COMPARE(pageRows(page), (QStringList{QStringLiteral("201|avatar201.png|n201|1"), QStringLiteral("777||n777|0")}));
    // value(0) yields an empty map if nothing was sent, so the comparisons after it fail cleanly
    // instead of reading past the end of a list.
    const QVariantMap asked = KXApiTestTools::sentParams(m_fake, kMembersPath).value(0);
    QCOMPARE(asked.value(QStringLiteral("queryOrganId")).toInt(), 33);
    QCOMPARE(asked.value(QStringLiteral("type")).toInt(), 2);
    QVERIFY(!asked.contains(QStringLiteral("purchasing")));
}

// Two reads are out at the same time, and the first one, for organisation 50, is answered last.
// Its member 501 must not replace 601, which belongs to organisation 60.
void tst_ChooseObjects::laterOrganisationWins()
{
    QVERIFY(m_fake.setRoute(kMembersPath, KXJsonApiFake::Hang, members({QStringLiteral("501")}), 1));
    CChooseobjecterPage page(nullptr);
    page.setOrganId(QStringLiteral("50"));
    // The first request has to be at the fake before the route changes; otherwise it could be
    // answered with the second reply, and nothing would be late.
    QTRY_COMPARE(m_fake.requests(kMembersPath).size(), 1);
    QVERIFY(m_fake.setRoute(kMembersPath, KXJsonApiFake::Json, members({QStringLiteral("601")})));
    page.setOrganId(QStringLiteral("60"));
    // Both replies hold one member, so the count does not tell which of them is shown; the
    // comparison at the end does.
    QTRY_COMPARE(pageRows(page).size(), 1);
    // Waits for the workers to end, the one with the late answer among them, and then lets the
    // event loop deliver what they posted. Without both steps the test could finish before the
    // late answer had a chance to do harm.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(pageRows(page), QStringList{QStringLiteral("601||n601|0")});
}

// Silence, a reset connection and broken JSON share one text; only the refusal is told with a
// message of its own.
void tst_ChooseObjects::failedMembersReadSaysSoInPlace_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");

    const QString silent = QStringLiteral("企业成员加载失败：服务器没有应答，请检查网络。");
    QTest::newRow("no answer") << KXJsonApiFake::Hang << members({}) << silent;
    QTest::newRow("connection reset") << KXJsonApiFake::Refuse << QString() << silent;
    QTest::newRow("refused") << KXJsonApiFake::Json << KXApiTestTools::reply(QStringLiteral("500"))
                             << QStringLiteral("企业成员加载失败：失败");
    QTest::newRow("broken JSON") << KXJsonApiFake::Json << QStringLiteral("{\"retCode\":") << silent;
}

// 选择对象 with the service not answering showed an empty table without a
// word; now it says in place of the table that the members could not be
// read, over no other window, and its link reads them again.
void tst_ChooseObjects::failedMembersReadSaysSoInPlace()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, text);

    KXBoxAnswerer boxes;
    const KXApiTestTools::OneAttempt quick(true); // the fake's silence is given up on at once
    QVERIFY(m_fake.setRoute(kMembersPath, behaviour, body, 5));
    CChooseobjecterPage page(nullptr);
    // isVisible() is true only while the window itself is shown, so without this the wait for the
    // line below could not succeed.
    page.show();
    page.setOrganId(QStringLiteral("33"));
    auto *line = page.findChild<CReadFailedLine *>(QStringLiteral("membersReadFailed"));
    QVERIFY(line);
    QTRY_VERIFY_WITH_TIMEOUT(line->isVisible(), 15000);
    QCOMPARE(line->text(), text);
    QCOMPARE(pageRows(page), QStringList());
    QCOMPARE(boxes.texts, QStringList());

    init(); // the service answers again
    line->retryButton()->click();
    QTRY_COMPARE(pageRows(page), (QStringList{QStringLiteral("201|avatar201.png|n201|1"), QStringLiteral("777||n777|0")}));
    QVERIFY(!line->isVisible());
    // The link must ask for the same organisation again, although the test does not set it a
    // second time.
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kMembersPath).value(0).value(QStringLiteral("queryOrganId")).toInt(), 33);
    QCOMPARE(boxes.texts, QStringList());
}

void tst_ChooseObjects::sendMessage_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<bool>("opens");

    QTest::newRow("member") << "201" << true;
    QTest::newRow("row without id") << "" << false;
}

// The page goes away on the click in either row, but a session is opened only for a member with an
// id.
void tst_ChooseObjects::sendMessage()
{
    QFETCH(QString, member);
    QFETCH(bool, opens);

    QVERIFY(m_fake.setRoute(kMembersPath, KXJsonApiFake::Json, members({member})));
    CChooseobjecterPage page(nullptr);
    page.setOrganId(QStringLiteral("33"));
    auto *table = page.findChild<CTableView *>(QStringLiteral("tableViewObjecters"));
    QTRY_COMPARE(table->model()->rowCount(), 1);
    // Shown so that the check after the click means something: a page never shown would count as
    // not visible anyway.
    page.show();
    auto *button = qobject_cast<CStyledItemDelegate *>(table->itemDelegateForColumn(1));
    QVERIFY(button);
    // The delegate's signal is emitted directly, so the test depends neither on painting nor on
    // where the button lies in the cell.
    emit button->sg_button_clicked(table->model()->index(0, 1), 0);

    QVERIFY(!page.isVisible());
    // An event's first half is its code. Only ShowSession is looked for, so other events may be
    // recorded without failing the row.
    QList<unsigned> codes;
    for (const auto &event : m_rig.shell.events())
        codes << event.first;
    QCOMPARE(codes.contains(IChatShell::ShowSession), opens);
}

// Pins down which cell of a row each role reads, which differs from model to model. The id, role
// 1, is cell 3 for the objecter and friend models but cell 4 for the objects model, so a change in
// the cell order shows up here.
void tst_ChooseObjects::roles_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<int>("role"); // above Qt::UserRole
    QTest::addColumn<QVariant>("value");

    const QStringList person{"0", "av", "nm", "key", "id", "x5", "x6", "x7", "on"};
    QStringList organ = person;
    // The first cell tells a person, 0, from an organisation, 1. In the objects model an
    // organisation has no presence: role 31 gives an invalid value although cell 8 holds "on".
    organ[0] = QStringLiteral("1");
    const QStringList employee{"a.png", "nick", "1", "201"};
    QTest::newRow("objecter id") << "objecter" << employee << 1 << QVariant(QStringLiteral("201"));
    QTest::newRow("objecter avatar") << "objecter" << employee << 2 << QVariant(QStringLiteral("a.png"));
    QTest::newRow("objecter presence") << "objecter" << employee << 31 << QVariant(QStringLiteral("1"));
    QTest::newRow("objecter button") << "objecter" << employee << 7 << QVariant(2);
    QTest::newRow("objects id") << "objects" << person << 1 << QVariant(QStringLiteral("id"));
    QTest::newRow("objects key") << "objects" << person << 14 << QVariant(QStringLiteral("key"));
    QTest::newRow("objects extra") << "objects" << person << 17 << QVariant(QStringLiteral("x7"));
    QTest::newRow("objects person presence") << "objects" << person << 31 << QVariant(QStringLiteral("on"));
    QTest::newRow("objects organ presence") << "objects" << organ << 31 << QVariant();
    QTest::newRow("room member name") << "member" << person << 3 << QVariant(QStringLiteral("nm"));
    // A row may be shorter than the model's full layout. With three cells, id and presence lie
    // past the end and must come back as empty strings.
    QTest::newRow("alliance short id") << "alliance" << QStringList{"0", "av", "nm"} << 1 << QVariant(QString());
    QTest::newRow("alliance short presence") << "alliance" << QStringList{"0", "av", "nm"} << 31 << QVariant(QString());
    QTest::newRow("alliance organ detail") << "alliance" << QStringList{"1", "av", "nm", "detail"} << 4
                                           << QVariant(QStringLiteral("detail"));
    QTest::newRow("friend id") << "friend" << QStringList{"0", "av", "nm", "fid", "on"} << 1
                               << QVariant(QStringLiteral("fid"));
    QTest::newRow("friend presence") << "friend" << QStringList{"0", "av", "nm", "fid", "on"} << 31
                                     << QVariant(QStringLiteral("on"));
    QTest::newRow("colour") << "friend" << QStringList{"0"} << 5 << QVariant(QStringLiteral("#222222"));
}

void tst_ChooseObjects::roles()
{
    QFETCH(QString, model);
    QFETCH(QStringList, row);
    QFETCH(int, role);
    QFETCH(QVariant, value);

    std::unique_ptr<CFriendDataBaseModel> rows = makeModel(model);
    rows->InsertItems({row});
    QCOMPARE(rows->data(rows->index(0, 0), Qt::UserRole + role), value);
}

// The numbers in clicks are rows, clicked in that order; checked is the state of all three rows
// afterwards. Friends allow one checked row in total, the objects model one per key, and room
// members are independent, so clicking row 2 twice leaves it unchecked there.
void tst_ChooseObjects::checking_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QList<bool>>("checked");

    QTest::newRow("friend: one at a time") << "friend" << QList<int>{0, 1} << QList<bool>{false, true, false};
    QTest::newRow("friend: again unchecks") << "friend" << QList<int>{1, 1} << QList<bool>{false, false, false};
    QTest::newRow("objects: same key") << "objects" << QList<int>{0, 1} << QList<bool>{false, true, false};
    QTest::newRow("objects: other key") << "objects" << QList<int>{0, 2} << QList<bool>{true, false, true};
    QTest::newRow("room members: each alone") << "member" << QList<int>{0, 1, 2, 2} << QList<bool>{true, true, false};
}

void tst_ChooseObjects::checking()
{
    QFETCH(QString, model);
    QFETCH(QList<int>, clicks);
    QFETCH(QList<bool>, checked);

    std::unique_ptr<CFriendDataBaseModel> rows = makeModel(model);
    // The fourth cell is the one the objects model gives out as key. The first two rows share k1
    // and the third has k2, so clicking 0 and 1 leaves only 1, while clicking 0 and 2 leaves both.
    const QStringList first{"0", "a", "x", "k1", "1"};
    const QStringList second{"0", "b", "y", "k1", "2"};
    const QStringList third{"0", "c", "z", "k2", "3"};
    rows->InsertItems({first, second, third});
    QSignalSpy changed(rows.get(), &QAbstractItemModel::dataChanged);
    // Each click passes false, yet the first one checks its row: the models flip the present state
    // and take no notice of the value.
    for (int click : clicks)
        QVERIFY(rows->setData(rows->index(click, 0), false, Qt::UserRole + 8));
    QList<bool> flags;
    for (int row = 0; row < 3; ++row)
        flags << rows->data(rows->index(row, 0), Qt::UserRole + 8).toBool();
    QCOMPARE(flags, checked);
    // The change is announced for column 1 from the first row to the last, not just for the
    // clicked row, since a click can also uncheck another one. last() needs at least one signal,
    // so a data row must hold at least one click.
    QCOMPARE(changed.last().at(0).toModelIndex(), rows->index(0, 1));
    QCOMPARE(changed.last().at(1).toModelIndex(), rows->index(2, 1));
}

QTEST_MAIN(tst_ChooseObjects)
#include "tst_ChooseObjects.moc"
