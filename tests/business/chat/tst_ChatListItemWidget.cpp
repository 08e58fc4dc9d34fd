/*
 * Shows a conversation row inside a real list and reads back its labels, tips, badge and avatar.
 * The cases that show a row add a session through the rig first, then build the list and wait
 * until the row has its widget; some change the session afterwards and repaint to see the row
 * follow. Which users an avatar stands for is checked without a list, through a static function
 * that works from the session's id. The last case joins a fake server's room details with a
 * picture store and reads the resulting colours from the screen.
 */
#include "business/chat/ChatListItemWidget.h"

#include "business/chat/CMsgChatList.h"
#include "business/conversation/ChatSession.h"
#include "business/widgets/KXAvatar.h"
#include "platform/core/IContextService.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXUserPictures.h"
#include "tests/business/chat/KXChatListTestRig.h"
#include "tests/fixtures/KXShownToolTip.h"
#include "ui/CKXList.h"
#include "ui/CKXListItem.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QScreen>
#include <QtTest>

namespace {

// Shows the list at the width of the message page and returns the row
// widget of the session once the list has made it.
QWidget *shownRowWidget(CMsgChatList &list, const QString &id)
{
    list.resize(261, 300);
    list.show();
    // Each failure on the way returns null, so callers must check the result before using it.
    if (!QTest::qWaitForWindowExposed(&list))
        return nullptr;
    CKXListItem *row = list.findSessionItem(id);
    // The list's item exists before its widget does, so this polls until the widget is there and
    // is of the expected class.
    if (!row || !QTest::qWaitFor([row] { return qobject_cast<ChatListItemWidget *>(row->getWidget()) != nullptr; }))
        return nullptr;
    return row->getWidget();
}

} // namespace

// A conversation row of the list as shown: its texts, tips, badge, the pinned
// row's mask, and the users and pictures its avatar shows.
class tst_ChatListItemWidget : public QObject, private KXChatListTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pinnedRowKeepsDarkText();
    void rowWidgetTexts();
    void rowTitleTipFollowsTheShownTitle();
    void rowWidgetShowsPeerTextAsText_data();
    void rowWidgetShowsPeerTextAsText();
    void avatarUsers_data();
    void avatarUsers();
    void roomRowShowsMembersPictures_data();
    void roomRowShowsMembersPictures();
};

void tst_ChatListItemWidget::initTestCase()
{
    setUp();
}

void tst_ChatListItemWidget::init()
{
    // Runs before each data row as well, not just once per test function.
    resetCase();
}

void tst_ChatListItemWidget::cleanup()
{
    // Qt Test calls this even when a check has failed and left the test function early.
    finishCase();
}

void tst_ChatListItemWidget::pinnedRowKeepsDarkText()
{
    ChatSession *session = addSession(organId(1), 1000);
    session->setName(QStringLiteral("HHHH WWWW"));
    CMsgChatList list;
    QWidget *widget = shownRowWidget(list, organId(1));
    QVERIFY(widget);
    // OnSetStick takes no argument and works on the current row, so the row has to be made current
    // first.
    list.list()->setCurrentItem(list.findSessionItem(organId(1)));
    list.OnSetStick();
    QVERIFY(widget->findChild<QLabel *>(QStringLiteral("mask"))->isVisible());

    // The title's strokes stay nearly as dark as on an unpinned row (#222222).
    auto *title = widget->findChild<QLabel *>(QStringLiteral("title"));
    // Grabbing the row widget draws its children too, so the picture includes the mask's effect on
    // the title.
    const QImage picture = widget->grab().toImage();
    // The label's rectangle is mapped to the row's coordinates because the picture is indexed by
    // them. QRect's bottom and right are the last pixels inside, hence the <= in the loops.
    const QRect area(title->mapTo(widget, QPoint(0, 0)), title->size());
    int darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            darkest = qMin(darkest, qGray(picture.pixel(x, y)));
    }
    // #222222 has a grey value of 34. A white veil of one fifth would lift it to about 34 + 221 *
    // 0.2 = 78, just under the limit; a stronger one fails, and the message then gives the value
    // found.
    QVERIFY2(darkest < 80, qPrintable(QString::number(darkest)));
}

void tst_ChatListItemWidget::rowWidgetTexts()
{
    ChatSession *session = addSession(organId(1), 1000);
    // The tip is expected to drop the line break without putting a space in its place:
    // "firstsecond".
    session->setLastMsgDesc(QStringLiteral("first\r\nsecond"));
    session->setName(QStringLiteral("一个很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长的名字"));
    session->setUnionName(QStringLiteral("华东联盟"));
    CMsgChatList list;
    QWidget *widget = shownRowWidget(list, organId(1));
    QVERIFY(widget);
    auto label = [widget](const char *name) { return widget->findChild<QLabel *>(QLatin1String(name)); };

    // Zero hides the badge, and 150 must appear in full, not shortened to something like "99+".
    for (unsigned count : {0u, 7u, 150u}) {
        session->setInc(count);
        // repaint() paints before it returns, so the labels can be read on the next line; update()
        // would only schedule it.
        widget->repaint();
        QCOMPARE(label("badge")->isHidden(), count == 0);
        if (count)
            QCOMPARE(label("badge")->text(), QString::number(count));
    }
    QCOMPARE(shownToolTip(label("lastMessage")->toolTip()), QStringLiteral("firstsecond"));
    // The name is too long for the row, so the label ends in an ellipsis and the tip carries the
    // whole name.
    QVERIFY(label("title")->text().endsWith(QChar(0x2026)));
    QCOMPARE(shownToolTip(label("title")->toolTip()), session->getName());
    QVERIFY(!label("unionName")->isHidden());
    QCOMPARE(label("unionName")->text(), QStringLiteral("华东联盟"));
}

// A row widget is reused for other titles: a title shown whole leaves no tip
// of the one shown before.
void tst_ChatListItemWidget::rowTitleTipFollowsTheShownTitle()
{
    ChatSession *session = addSession(organId(1), 1000);
    const QString longName = QStringLiteral("一个很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长的名字");
    session->setName(longName);
    CMsgChatList list;
    QWidget *widget = shownRowWidget(list, organId(1));
    QVERIFY(widget);
    QLabel *title = widget->findChild<QLabel *>(QStringLiteral("title"));
    widget->repaint();
    QCOMPARE(shownToolTip(title->toolTip()), longName);

    // This name fits, so the tip must become empty. Going back to the long name afterwards shows
    // that the tip is set anew and not just cleared for good.
    session->setName(QStringLiteral("短名"));
    widget->repaint();
    QCOMPARE(title->text(), QStringLiteral("短名"));
    QCOMPARE(title->toolTip(), QString());

    session->setName(longName);
    widget->repaint();
    QCOMPARE(shownToolTip(title->toolTip()), longName);
}

// Each text is one that a QLabel left to detect the format could take for HTML. The last also
// holds a ready-made entity: "&amp;" must stay those five characters and not turn into "&".
void tst_ChatListItemWidget::rowWidgetShowsPeerTextAsText_data()
{
    QTest::addColumn<QString>("peerText");
    QTest::newRow("heading") << QStringLiteral("<h1>大标题</h1>");
    QTest::newRow("local picture") << QStringLiteral("<img src='file:///etc/passwd'>");
    QTest::newRow("link and entity") << QStringLiteral("<a href='https://x.example'>点</a> &amp;");
}

void tst_ChatListItemWidget::rowWidgetShowsPeerTextAsText()
{
    // A peer names the conversation, writes the last message and the union.
    QFETCH(QString, peerText);
    ChatSession *session = addSession(organId(1), 1000);
    // The added words make the title too long for the row, so that it has a tip to compare.
    session->setName(peerText + QStringLiteral(" 一个很长很长很长很长很长很长很长很长很长很长很长的名字"));
    session->setLastMsgDesc(peerText);
    session->setUnionName(peerText);
    CMsgChatList list;
    QWidget *widget = shownRowWidget(list, organId(1));
    QVERIFY(widget);
    widget->repaint();
    auto label = [widget](const char *name) { return widget->findChild<QLabel *>(QLatin1String(name)); };
    // PlainText is checked on the labels themselves, since the default format lets a label guess
    // from its content.
    for (const char *name : {"title", "lastMessage", "unionName"})
        QCOMPARE(label(name)->textFormat(), Qt::PlainText);
    QCOMPARE(label("unionName")->text(), peerText);
    // The tip may be broken into lines. Removing the breaks is sound here because no peer text in
    // the data contains one.
    QCOMPARE(shownToolTip(label("lastMessage")->toolTip()).remove(QLatin1Char('\n')), peerText);
    QCOMPARE(shownToolTip(label("title")->toolTip()), session->getName());
}

// A group room shows two users, admins first and then members not yet taken: admin a with members
// a, x, y gives a, x. A chat shows its two admins, unless the user ("100") is one of them; then it
// shows the other side, as a service room does. An id of no known kind shows nobody.
void tst_ChatListItemWidget::avatarUsers_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("admins");
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QStringList>("shown");

    const QString room = QStringLiteral("tev_1_a") + kDomain;
    QTest::newRow("room without admins") << room << QStringList() << QStringList({"a", "b", "c"})
                                         << QStringList({"a", "b"});
    QTest::newRow("room with one admin") << room << QStringList({"a"}) << QStringList({"a", "x", "y"})
                                         << QStringList({"a", "x"});
    QTest::newRow("room with two admins") << room << QStringList({"a", "b"}) << QStringList({"a", "b", "c"})
                                          << QStringList({"a", "b"});
    QTest::newRow("chat the user administers") << organId(1) << QStringList({"100", "201"}) << QStringList()
                                               << QStringList({"peer"});
    QTest::newRow("chat the user watches") << organId(1) << QStringList({"201", "202"}) << QStringList()
                                           << QStringList({"201", "202"});
    QTest::newRow("service room") << QStringLiteral("tev_0_s") + kDomain << QStringList({"201"}) << QStringList()
                                  << QStringList({"peer"});
    QTest::newRow("unclassified") << QStringLiteral("plain") + kDomain << QStringList({"201"}) << QStringList()
                                  << QStringList();
}

void tst_ChatListItemWidget::avatarUsers()
{
    QFETCH(QString, id);
    QFETCH(QStringList, admins);
    QFETCH(QStringList, members);
    QFETCH(QStringList, shown);
    ChatSession *session = addSession(id, 1000);
    // Set in each row, so the group room and unclassified rows also prove that the peer is left
    // out there.
    session->setBuid(QStringLiteral("peer"));
    for (const QString &member : members)
        session->addUser(member);
    for (const QString &admin : admins)
        session->addAdmin(admin);
    // Only the id is passed; the function finds the session added above by it.
    QCOMPARE(ChatListItemWidget::avatarUsers(id), shown);
}

void tst_ChatListItemWidget::roomRowShowsMembersPictures_data()
{
    // Each row uses two ids, 61 and 62 or 63 and 64, so the second row does not meet users the
    // first one brought into the context.
    QTest::addColumn<int>("firstId");
    QTest::addColumn<bool>("lastRunLeftThem");
    // Users new to the context in each row, as after a restart.
    QTest::newRow("a first start: no pictures on disk") << 61 << false;
    QTest::newRow("a later start: the pictures the last run fetched") << 63 << true;
}

// After a restart the context knows a room's members only from the room's
// details. The row shows the store's picture of each, as painted on the
// screen (not the drawn letter), whether or not an earlier run left the files.
void tst_ChatListItemWidget::roomRowShowsMembersPictures()
{
    QFETCH(int, firstId);
    QFETCH(bool, lastRunLeftThem);
    KXUserPictures pictures;
    QVERIFY(pictures.start());
    const QList<QColor> colours{Qt::red, Qt::green};
    QJsonArray members;
    for (int i = 0; i < colours.size(); ++i) {
        const int dbId = firstId + i;
        const QString buId = QStringLiteral("u%1").arg(dbId);
        // If the context knew the user already, the case would no longer show that the room's
        // details are enough.
        QVERIFY(!context()->GetUser(buId));
        QImage image(100, 100, QImage::Format_RGB32);
        // One solid colour lets a single sampled pixel identify the picture, and PNG keeps that
        // colour exactly.
        image.fill(colours.at(i));
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
        QVERIFY(pictures.put(dbId, png, lastRunLeftThem));
        members.append(QJsonObject{{QStringLiteral("buId"), buId},
                                   {QStringLiteral("userId"), dbId},
                                   {QStringLiteral("organId"), 30 + i},
                                   {QStringLiteral("nickName"), i == 0 ? QStringLiteral("小王") : QStringLiteral("小李")},
                                   {QStringLiteral("organAbbr"), QStringLiteral("org%1").arg(30 + i)},
                                   {QStringLiteral("isDomains"), 0},
                                   {QStringLiteral("mode"), 0}});
    }
    const QJsonObject info{{QStringLiteral("title"), QStringLiteral("配件询价群")}};
    // The answer must be in place before the list is made, as the list is what asks for the
    // details.
    QVERIFY(m_fake.setRoute(kRoomDetailPath, KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("info"), info},
                                                                                     {QStringLiteral("list"), members}})));

    // The room's id includes firstId, so each data row opens a room of its own.
    const QString room = QStringLiteral("tev_1_p%1").arg(firstId) + kDomain;
    addSession(room, 1000);
    CMsgChatList list;
    QWidget *widget = shownRowWidget(list, room);
    QVERIFY(widget);
    auto *avatar = widget->findChild<KXAvatar *>();
    QVERIFY(avatar);
    // What the screen shows in each member's cell, left of the middle, where
    // a drawn letter leaves the tile's own colour.
    const auto shown = [avatar] {
        const QImage screen = avatar->screen()->grabWindow(avatar->window()->winId()).toImage();
        // Samples 4 pixels from the left edge at half height, then the same spot half a width
        // further on. In an avatar 40 wide that would be x = 4 and x = 24, one point in each
        // member's cell.
        const QPoint first = avatar->mapTo(avatar->window(), QPoint(4, avatar->height() / 2));
        return QList<QColor>{screen.pixelColor(first), screen.pixelColor(first + QPoint(avatar->width() / 2, 0))};
    };
    // The details and pictures arrive while the event loop runs, so the screen is grabbed anew at
    // each try, for up to ten seconds. The order counts: red for the first member, green for the
    // second.
    QTRY_COMPARE_WITH_TIMEOUT(shown(), colours, 10000);
}

QTEST_MAIN(tst_ChatListItemWidget)
#include "tst_ChatListItemWidget.moc"
