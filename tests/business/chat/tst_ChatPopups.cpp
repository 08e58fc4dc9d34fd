/*
 * Exercises the small windows around a chat: the sticker picker, the screenshot option, the phone
 * pop-up, the list of who has read a message, and the bar shown for selected messages. The phone
 * and read-state tests go through a fake HTTP server: a test sets a route, lets the window send
 * its request from the thread pool, and then waits for the text that the reply puts on screen.
 * Held routes let a test change something between a request and its answer. Context, room and
 * members are set up once and outlive the single tests, while the fake's routes are set anew for
 * each.
 */
#include "business/chat/CChatViewBase.h"
#include "business/chat/CMsgExpression.h"
#include "business/chat/CScreenshotOption.h"
#include "business/chat/MsgPhoneWnd.h"
#include "business/chat/MsgReadOrganItemWidget.h"
#include "business/chat/MsgReadUserItemWidget.h"
#include "business/chat/MsgReadUserWnd.h"
#include "business/chat/MsgTransferWidget.h"
#include "business/chat/transcript/CKXChatViewItemFace.h"
#include "business/constants/KXBusiConstants.h"
#include "business/conversation/ChatSession.h"
#include "business/widgets/QIconPushButton.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Room that addRoomMessage files its messages in. It has to be registered as a session first,
// which initTestCase does.
const QString kRoom = QStringLiteral("tev_1_read@muc.kx.test");
// Serves both kinds of phone number: a request for a trade user carries uid, one for a service
// line carries grpId.
const QString kPhonePath = QStringLiteral("/trv2/oum117");
const QString kUserPath = QStringLiteral("/trv2/oum114");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// The rig creates the user with an organisation id alone; the name is set afterwards because the
// read-state lists show it as the heading of a group.
void addMember(const QString &id, int dbId, const QString &orgId, const QString &orgName)
{
    KXUser *user = KXChatTestRig::addUser(id, dbId, orgId);
    user->setOrgName(orgName);
}

// One tree as text: "organisation: member, member | organisation: ...".
QString treeText(QTreeWidget *tree)
{
    // An empty tree gives an empty string, which is what the data rows with no readers expect.
    QStringList groups;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *organ = tree->topLevelItem(i);
        // The cast gives null for a row without the expected widget. It is then printed as "?", so
        // a wrong row shows up as a readable text difference and not as a crash.
        auto *row = qobject_cast<MsgReadOrganItemWidget *>(tree->itemWidget(organ, 0));
        QStringList members;
        for (int j = 0; j < organ->childCount(); ++j) {
            auto *member = qobject_cast<MsgReadUserItemWidget *>(tree->itemWidget(organ->child(j), 0));
            members.append(member ? member->userId() : QStringLiteral("?"));
        }
        groups.append((row ? row->name() : QStringLiteral("?")) + QStringLiteral(": ") + members.join(QStringLiteral(", ")));
    }
    return groups.join(QStringLiteral(" | "));
}

} // namespace

class tst_ChatPopups : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void stickerPicker();
    void stickersDrawnApart();
    void screenshotOption();
    void phoneShownAndFetched();
    void phoneLaterAnswer_data();
    void phoneLaterAnswer();
    void peerPhoneWaitsForAnUnknownPeer();
    void readState_data();
    void readState();
    void readStateKeepsColumnsForUnknownMessage();
    void unknownMemberFetchedWithoutBlocking();
    void memberRowShowsNameAsText();
    void selectionBar();

private:
    ChatMessage *addRoomMessage(const QString &id, const QString &roommates, const QString &readmates);

    // Declared ahead of the rig and the fake, so it is destroyed after them and the directory is
    // still there while they shut down.
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_fake;
};

void tst_ChatPopups::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    // The client's API address gets the /trv2 prefix here, which is why the route constants above
    // start with it.
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    // Tests that provoke failing replies should not have to sit through a pause between attempts.
    ApiServiceBase::RetryInterval = 0;
    addMember(QStringLiteral("11"), 41, QStringLiteral("7"), QStringLiteral("宁波顺达"));
    addMember(QStringLiteral("12"), 42, QStringLiteral("7"), QStringLiteral("宁波顺达"));
    // Sorts ahead of "宁波顺达" in the expected trees, although its id 9 is larger than 7: groups go
    // by initials, and DFPJ comes before NBSD.
    addMember(QStringLiteral("13"), 43, QStringLiteral("9"), QStringLiteral("东方配件"));
    // Same initials as "宁波顺达" (NBSD), a larger id as text.
    addMember(QStringLiteral("14"), 44, QStringLiteral("8"), QStringLiteral("南北商店"));
    // Without this session the room's messages could not be looked up again by addRoomMessage.
    ChatSession room;
    room.setID(kRoom);
    QVERIFY(context()->OnAddSession(room));
}

void tst_ChatPopups::init()
{
    // Qt Test runs this before each test function and again before each data row. Several tests
    // compare absolute request counts, so they depend on starting from a reset fake.
    QVERIFY(m_fake.reset());
    // By default no user can be fetched. A test that wants a peer or member to be found replaces
    // this route itself.
    QVERIFY(m_fake.setRoute(kUserPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("404"))));
}

// Files a message through the context, as a received one would be, and returns the stored object
// by looking it up again. The result is null if the room did not take it, so callers verify it
// before they open a window. Both member lists are comma-separated user ids.
ChatMessage *tst_ChatPopups::addRoomMessage(const QString &id, const QString &roommates, const QString &readmates)
{
    KXMessage message;
    message.setID(id);
    message.setSessionId(kRoom);
    message.setSenderId(QStringLiteral("100"));
    message.setRoommates(roommates);
    message.setReadmates(readmates);
    context()->OnAddMessage(message, false);
    // Looked up by room and id, so the id has to be new within the room: messages of earlier tests
    // are still there.
    return ChatSession::getMessage(kRoom, id);
}

void tst_ChatPopups::stickerPicker()
{
    CMsgExpression picker;
    QCOMPARE(picker.size(), QSize(430, 150));
    const QList<QAbstractButton *> buttons = picker.buttonGroup->buttons();
    QCOMPARE(buttons.size(), 11);
    auto *grid = picker.findChild<QFrame *>()->findChild<QGridLayout *>();
    QVERIFY(grid);
    for (int index = 0; index < 11; ++index) {
        // The button's group id is the sticker's index in FACE_CODES, which is what a receiver of
        // idClicked gets to work with.
        QAbstractButton *button = picker.buttonGroup->button(index);
        QVERIFY(button);
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(button), &row, &column, &rowSpan, &columnSpan);
        // Six to a row: index 7 belongs in row 1, column 1, and the last one, index 10, in row 1,
        // column 4.
        QCOMPARE(row, index / 6);
        QCOMPARE(column, index % 6);
        // The tooltip is the sticker's name, its code the name in brackets.
        QCOMPARE(QLatin1Char('[') + button->toolTip() + QLatin1Char(']'), FACE_CODES.at(index));
        // Its picture is there, for the picker and for the sticker message.
        QVERIFY2(!QImage(CKXChatViewItemFace::stickerPath(FACE_CODES.at(index))).isNull(),
                 qPrintable(FACE_CODES.at(index)));
    }
    // Eleven stickers leave the twelfth cell of the two rows free.
    QVERIFY(!grid->itemAtPosition(1, 5));

    // Choosing the same sticker twice in a row has to be reported twice. A signal that followed
    // changes of the checked button would miss the second click.
    QSignalSpy picked(picker.buttonGroup, &QButtonGroup::idClicked);
    picker.buttonGroup->button(7)->click();
    picker.buttonGroup->button(7)->click();
    QCOMPARE(picked.size(), 2);
    QCOMPARE(picked.at(0).at(0).toInt(), 7);
    QCOMPARE(picked.at(1).at(0).toInt(), 7);
    QVERIFY(picker.isHidden()); // the picker leaves hiding to its page
}

void tst_ChatPopups::stickersDrawnApart()
{
    // Each sticker has a face of its own (eyes, mouth, what it holds): the
    // dark strokes of any two pictures differ, not only their colours.
    QList<QImage> strokes;
    for (const QString &code : FACE_CODES) {
        // Brought to one format with an alpha channel, so the threshold below means the same for
        // each picture.
        const QImage picture = QImage(CKXChatViewItemFace::stickerPath(code)).convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!picture.isNull(), qPrintable(code));
        // One bit per pixel. The image starts out uninitialised, so the loops below must set each
        // pixel, the light ones included.
        QImage dark(picture.size(), QImage::Format_Mono);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                // Keeps what is both mostly opaque and dark: an opaque pixel of lightness 60
                // becomes 1, one of lightness 200 becomes 0, and so does a black pixel with alpha
                // 128.
                dark.setPixel(x, y, pixel.alpha() > 128 && pixel.lightness() < 90 ? 1 : 0);
            }
        }
        // Compares with the pictures before it, so each pair is met once; eleven stickers make 55
        // comparisons. The list grows in the order of FACE_CODES, which is why the same index
        // names the other sticker in the message.
        for (int other = 0; other < strokes.size(); ++other)
            QVERIFY2(strokes.at(other) != dark, qPrintable(FACE_CODES.at(other) + QStringLiteral(" = ") + code));
        strokes.append(dark);
    }
}

void tst_ChatPopups::screenshotOption()
{
    CScreenshotOption option;
    QVERIFY(!option.checkBox()->isChecked());
    QCOMPARE(option.checkBox()->text(), QStringLiteral("截图时隐藏当前窗口"));
    QCOMPARE(option.height(), 26);
    QSignalSpy checked(&option, &CScreenshotOption::sgChecked);
    option.checkBox()->click();
    // The second click takes the mark off again, so the signal has to carry the new state: true
    // first, then false.
    option.checkBox()->click();
    QCOMPARE(checked.size(), 2);
    QCOMPARE(checked.at(0).at(0).toBool(), true);
    QCOMPARE(checked.at(1).at(0).toBool(), false);
    CScreenshotOption fresh;
    QVERIFY(!fresh.checkBox()->isChecked());
}

void tst_ChatPopups::phoneShownAndFetched()
{
    MsgPhoneWnd phone;
    // A number too long for 120 pixels widens the pop-up; its height stays.
    phone.setPhone(QStringLiteral("0574-8888888800000000000000"));
    QCOMPARE(phone.height(), 40);
    QVERIFY(phone.width() > 120);
    // An empty number brings the pop-up back to its base size, so the width gained for a long
    // number does not stick.
    phone.setPhone(QString());
    QCOMPARE(phone.phone(), QString());
    QCOMPARE(phone.size(), QSize(120, 40));

    QVERIFY(m_fake.setRoute(kPhonePath, KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"),
                                                  QJsonObject{{QStringLiteral("telephone"), QStringLiteral("13900000001")}})));
    // A text set before the request is not protected from it: the order of the two calls decides,
    // and the request is the later one.
    phone.setPhone(QStringLiteral("given"));
    phone.loadTradeUserPhone(42);
    // A reply that comes after setPhone replaces its text.
    QTRY_COMPARE(phone.phone(), QStringLiteral("13900000001"));
    // The number 42 is the user's database id as passed in, not the chat id "12" of that member.
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kPhonePath).value(0).value(QStringLiteral("uid")).toString(),
             QStringLiteral("42"));

    phone.loadUnionServicePhone(15);
    // The route still answers with the same number, so the text cannot tell whether the second
    // request was made. The test waits for the request itself and then reads its parameters.
    QTRY_COMPARE(KXApiTestTools::sentParams(m_fake, kPhonePath).size(), 2);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kPhonePath).value(1).value(QStringLiteral("grpId")).toString(),
             QStringLiteral("15"));

    // A failed fetch says so in place of the number, never as no number.
    QVERIFY(m_fake.setRoute(kPhonePath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("500"))));
    // The pop-up still shows the number of the earlier fetch at this point, so the failure has to
    // replace it.
    phone.loadTradeUserPhone(42);
    QTRY_COMPARE(phone.phone(), QStringLiteral("电话加载失败：失败"));
}

// Only the latest request decides the number shown; a pop-up closed before
// the answer takes none.
void tst_ChatPopups::phoneLaterAnswer_data()
{
    // What happens between the request and its answer. The shown column is not looked at in the
    // "closed" row, where no window is left to read.
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("shown");
    QTest::newRow("nothing changed") << "nothing" << "13900000001";
    QTest::newRow("another subject chosen before the answer") << "given" << "0574-1";
    QTest::newRow("asked again, answered first") << "asked again" << "13900000002";
    QTest::newRow("window closed before the answer") << "closed" << "";
}

void tst_ChatPopups::phoneLaterAnswer()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, shown);
    const auto reply = [](const char *number) {
        return KXApiTestTools::reply(QStringLiteral("200"),
                                     QJsonObject{{QStringLiteral("telephone"), QString::fromLatin1(number)}});
    };
    // The peer's number is held; the service line's is answered at once.
    QVERIFY(m_fake.setRoute(kPhonePath, KXJsonApiFake::Hold, reply("13900000001"), 20));
    // A request that carries grpId takes this route, so asking for the service line overtakes the
    // held request on the same path.
    QVERIFY(m_fake.setRouteWhen(kPhonePath, QStringLiteral("grpId"), KXJsonApiFake::Json, reply("13900000002")));
    // Requests are counted from here, so the wait below stands for the one request this test
    // sends.
    const int before = m_fake.requests(kPhonePath).size();
    auto phone = std::make_unique<MsgPhoneWnd>();
    phone->loadTradeUserPhone(42);
    // The request must have reached the fake before anything is changed. Otherwise the change
    // might come first and there would be no late answer to test.
    QTRY_COMPARE(m_fake.requests(kPhonePath).size(), before + 1);
    if (meanwhile == QLatin1String("given")) {
        phone->setPhone(QStringLiteral("0574-1"));
    } else if (meanwhile == QLatin1String("asked again")) {
        phone->loadUnionServicePhone(15);
        // The newer number is on screen before the older reply is let go, so that reply is certain
        // to arrive second.
        QTRY_COMPARE(phone->phone(), QStringLiteral("13900000002"));
    } else if (meanwhile == QLatin1String("closed")) {
        // Destroys the pop-up while its request is still out; the answer then finds no window to
        // write to.
        phone.reset();
    }
    QVERIFY(m_fake.release(kPhonePath));
    // The worker finishes first, then the events it posted are handled. Comparing earlier would
    // pass even if the late answer were about to overwrite the text.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QCoreApplication::processEvents();
    if (phone)
        QCOMPARE(phone->phone(), shown);
}

// The phone button of a chat with a peer the context lacks asks for the
// peer on the pool; the number is fetched once the peer is in.
void tst_ChatPopups::peerPhoneWaitsForAnUnknownPeer()
{
    const QString chat = QStringLiteral("organ_0_phone@muc.kx.test");
    ChatSession session;
    session.setID(chat);
    // The session knows its peer by database id alone. No user with this id was added to the
    // context, so the page has to fetch one.
    session.setUserDBId(QStringLiteral("77"));
    QVERIFY(context()->OnAddSession(session));
    // Holding the user's record keeps the page in the state where the pop-up is open but the peer
    // is not known yet.
    QVERIFY(m_fake.setRoute(kUserPath, KXJsonApiFake::Hold,
                            KXApiTestTools::reply(QStringLiteral("200"), KXApiTestTools::userRecord(QStringLiteral("377"), 77)),
                            20));
    QVERIFY(m_fake.setRoute(kPhonePath, KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"),
                                                  QJsonObject{{QStringLiteral("telephone"), QStringLiteral("13900000077")}})));
    CChatViewBase page(nullptr, chat);
    // Calls the button's slot directly, so the page does not need to be shown.
    page.on_pushButtonPhone_clicked(false);
    MsgPhoneWnd *phone = KXChatTestRig::shownPhoneWindow();
    QVERIFY(phone);
    QTRY_COMPARE(m_fake.requests(kUserPath).size(), 1);
    // Gives a phone request sent too early the chance to go out, so that the empty list checked
    // next means something.
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(m_fake.requests(kPhonePath).isEmpty());

    QVERIFY(m_fake.release(kUserPath));
    // One release sets off the rest: the record arrives, the peer enters the context, the phone
    // request goes out and its number is shown.
    QTRY_COMPARE(phone->phone(), QStringLiteral("13900000077"));
    // The number is asked for by the database id 77, not by 377, the other id in the record.
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kPhonePath).value(0).value(QStringLiteral("uid")).toString(),
             QStringLiteral("77"));
}

void tst_ChatPopups::readState_data()
{
    // Who was in the room when the message was sent; readmates are those of them who have read it.
    // The labels and trees that should follow from the two lists make up the other four columns.
    QTest::addColumn<QString>("roommates");
    QTest::addColumn<QString>("readmates");
    QTest::addColumn<QString>("unreadLabel");
    QTest::addColumn<QString>("unread");
    QTest::addColumn<QString>("readLabel");
    QTest::addColumn<QString>("read");
    // Three members less the one reader leaves 11 and 13 unread. They belong to different
    // organisations, so each gets a group.
    QTest::newRow("one read of three") << "11,12,13" << "12" << "2人未读" << "东方配件: 13 | 宁波顺达: 11"
                                       << "1人已读" << "宁波顺达: 12";
    // The own id 100 counts towards the label, but gets no row: two unread, one listed.
    QTest::newRow("own id counted, not listed") << "100,13" << "" << "2人未读" << "东方配件: 13" << "0人已读" << "";
    // Inside a group the members stay in the order of the message, so 12 comes before 11.
    QTest::newRow("one organisation, list order") << "12,11" << "" << "2人未读" << "宁波顺达: 12, 11" << "0人已读" << "";
    // Both initials are NBSD, so the organisation ids decide: "7" comes before "8".
    QTest::newRow("equal initials by id text") << "14,11" << "" << "2人未读" << "宁波顺达: 11 | 南北商店: 14"
                                               << "0人已读" << "";
    // Splitting ",11,," at the commas gives four parts, three of them empty. Counting those would
    // show three unread members who do not exist.
    QTest::newRow("empty parts skipped") << ",11,," << "11," << "0人未读" << "" << "1人已读" << "宁波顺达: 11";
}

void tst_ChatPopups::readState()
{
    QFETCH(QString, roommates);
    QFETCH(QString, readmates);
    // Runs on across the data rows, because the room keeps its messages and a repeated id would
    // meet the message of an earlier row.
    static int serial = 0;
    const QString id = QStringLiteral("read-%1").arg(++serial);
    QVERIFY(addRoomMessage(id, roommates, readmates));
    MsgReadUserWnd window(kRoom);
    window.loadReadState(id);
    // QTEST compares with the column of that name in the current data row, so the expected texts
    // need no QFETCH.
    QTEST(window.labelUnread()->text(), "unreadLabel");
    QTEST(treeText(window.treeWidgetUnreadMemberList()), "unread");
    QTEST(window.labelRead()->text(), "readLabel");
    QTEST(treeText(window.treeWidgetReadMemberList()), "read");
}

void tst_ChatPopups::readStateKeepsColumnsForUnknownMessage()
{
    QVERIFY(addRoomMessage(QStringLiteral("kept"), QStringLiteral("11,13"), QStringLiteral("13")));
    MsgReadUserWnd window(kRoom);
    window.loadReadState(QStringLiteral("kept"));
    // An id the room does not have leaves the columns as the message before filled them; clearing
    // them would show zero for both.
    window.loadReadState(QStringLiteral("not-there"));
    QCOMPARE(window.labelUnread()->text(), QStringLiteral("1人未读"));
    QCOMPARE(treeText(window.treeWidgetReadMemberList()), QStringLiteral("东方配件: 13"));
    // The window searches its own room only. The id exists elsewhere, but this window has never
    // been filled and stays at its starting count.
    MsgReadUserWnd elsewhere(QStringLiteral("tev_1_none@muc.kx.test"));
    elsewhere.loadReadState(QStringLiteral("kept"));
    QCOMPARE(elsewhere.labelUnread()->text(), QStringLiteral("0人未读"));
}

void tst_ChatPopups::unknownMemberFetchedWithoutBlocking()
{
    const QString unknown = MsgReadUserWnd::unknownOrganisationName();
    // The server does not know 303 (the route of init()).
    QVERIFY(addRoomMessage(QStringLiteral("missing"), QStringLiteral("11,303"), QString()));
    // Must stand before the window triggers the fetch. Qt Test also fails a test whose announced
    // message never comes, so this checks that the failure is logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("获取用户信息失败")));
    MsgReadUserWnd window(kRoom);
    window.loadReadState(QStringLiteral("missing"));
    QCOMPARE(treeText(window.treeWidgetUnreadMemberList()), QStringLiteral("宁波顺达: 11 | %1: 303").arg(unknown));
    QTRY_COMPARE(m_fake.requests(kUserPath).size(), 1);
    // The failed fetch ends and its refill runs.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    // The refill after the failure must leave the member where it was and neither drop nor double
    // it.
    QCOMPARE(treeText(window.treeWidgetUnreadMemberList()), QStringLiteral("宁波顺达: 11 | %1: 303").arg(unknown));
    // A member asked for once is not asked for again.
    window.loadReadState(QStringLiteral("missing"));
    QCOMPARE(window.labelUnread()->text(), QStringLiteral("2人未读"));
    // A second request would be sent from the pool, so the pool has to be idle before the count
    // proves there was none.
    QThreadPool::globalInstance()->waitForDone();
    QCOMPARE(m_fake.requests(kUserPath).size(), 1);

    // The fake answers every user query with the same user; the client files
    // it under the id it asked for.
    const QJsonObject user{{QStringLiteral("buId"), QStringLiteral("301")},
                           {QStringLiteral("userId"), 61},
                           {QStringLiteral("organId"), 9},
                           {QStringLiteral("organName"), QStringLiteral("东方配件")},
                           {QStringLiteral("organAbbr"), QStringLiteral("东方")},
                           {QStringLiteral("nickName"), QStringLiteral("小李")},
                           {QStringLiteral("mode"), 0}};
    QVERIFY(m_fake.setRoute(kUserPath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"), user)));
    QVERIFY(addRoomMessage(QStringLiteral("fetch"), QStringLiteral("11,301,302"), QString()));
    window.loadReadState(QStringLiteral("fetch"));
    // Shown at once, the members not known yet under the unknown organisation.
    QCOMPARE(treeText(window.treeWidgetUnreadMemberList()), QStringLiteral("宁波顺达: 11 | %1: 301, 302").arg(unknown));
    QCOMPARE(window.labelUnread()->text(), QStringLiteral("3人未读"));
    // Once the records are in, both members move from the unknown group to organisation 9, which
    // now sorts first.
    QTRY_COMPARE(treeText(window.treeWidgetUnreadMemberList()), QStringLiteral("东方配件: 301, 302 | 宁波顺达: 11"));
    // One request for 303 earlier, and one each for 301 and 302. A third round for 303 or a repeat
    // during the refill would raise the count.
    QCOMPARE(m_fake.requests(kUserPath).size(), 3);
}

void tst_ChatPopups::memberRowShowsNameAsText()
{
    addMember(QStringLiteral("15"), 45, QStringLiteral("9"), QStringLiteral("<b>粗</b>"));
    // Markup characters and an ampersand in one nick show both whether the text is interpreted and
    // whether it is escaped.
    context()->GetUser(QStringLiteral("15"))->setNick(QStringLiteral("<i>A&B</i>"));
    MsgReadUserItemWidget row(QStringLiteral("15"));
    QCOMPARE(row.nick(), QStringLiteral("<i>A&B</i>"));
    for (QLabel *label : row.findChildren<QLabel *>()) {
        // A QLabel guesses the format of its text by default and would render this nick in
        // italics, so the plain format has to be set explicitly.
        if (label->text() == row.nick())
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    // Tooltips have no such format setting and are guessed as well, so there the nick has to be
    // escaped.
    QVERIFY(row.toolTip().contains(QStringLiteral("&lt;i&gt;A&amp;B&lt;/i&gt;")));
    MsgReadOrganItemWidget organ(QStringLiteral("<b>粗</b>"));
    QCOMPARE(organ.findChild<QLabel *>()->text(), QStringLiteral("<b>粗</b>"));
    QCOMPARE(organ.findChild<QLabel *>()->textFormat(), Qt::PlainText);
}

void tst_ChatPopups::selectionBar()
{
    MsgTransferWidget bar;
    bar.show();
    // isVisible is true only for a child of a shown window, so the checks below need the bar on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QVERIFY(!bar.pushButtonCollect()->isVisible());
    // Collecting is switched off in the bar, so its caption has to go together with its button.
    QVERIFY(!bar.findChild<QLabel *>(QStringLiteral("label_2"))->isVisible());
    QVERIFY(bar.pushButtonTransfer()->isVisible());
    QVERIFY(bar.pushButtonSave()->isVisible());
    auto *grid = bar.findChild<QGridLayout *>(QStringLiteral("gridLayout_3"));
    int row = 0, column = -1, rowSpan = 0, columnSpan = 0;
    // getItemPosition fills all four variables; the tests here look at the column alone.
    grid->getItemPosition(grid->indexOf(bar.pushButtonTransfer()), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(column, 0);
    grid->getItemPosition(grid->indexOf(bar.pushButtonSave()), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(column, 2);
    QCOMPARE(bar.pushButtonClose()->toolTip(), QStringLiteral("取消"));
    // Each round button shows its picture.
    for (QAbstractButton *button : {bar.pushButtonTransfer(), bar.pushButtonCollect(), bar.pushButtonSave()}) {
        auto *picture = button->findChild<QLabel *>();
        QVERIFY2(picture && !picture->pixmap(Qt::ReturnByValue).isNull(), qPrintable(button->objectName()));
    }

    QSignalSpy transfer(&bar, &MsgTransferWidget::sgTransfer);
    QSignalSpy collect(&bar, &MsgTransferWidget::sgCollect);
    QSignalSpy save(&bar, &MsgTransferWidget::sgSave);
    QSignalSpy close(&bar, &MsgTransferWidget::sgClose);
    // Pairs each button with the spy of its own signal. The collect button is included although it
    // is hidden: click works on any enabled button, shown or not.
    const QList<QPair<QAbstractButton *, QSignalSpy *>> clicks = {
        {bar.pushButtonTransfer(), &transfer},
        {bar.pushButtonCollect(), &collect},
        {bar.pushButtonSave(), &save},
        {bar.pushButtonClose(), &close},
    };
    for (const auto &click : clicks) {
        click.first->click();
        // Exactly one signal, the button's own.
        for (const auto &other : clicks)
            QCOMPARE(other.second->size(), other.second == click.second ? 1 : 0);
        // The other spies are empty already, so clearing this one starts the next button from
        // zero.
        click.second->clear();
    }
}

QTEST_MAIN(tst_ChatPopups)
#include "tst_ChatPopups.moc"
