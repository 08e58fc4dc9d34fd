/*
 * Passes one fixed instant through conversation, chat, notice and friend-request code and compares
 * the text each of them shows. views_data() lists a view name, an optional time string and the
 * expected text; views() runs once per row and hands the first two to shown(), which picks the
 * code to call by name. Because the process runs in another zone than China, a place that used
 * local time would show a different hour or date. The rig has to be started first, since some
 * branches go through the platform's context.
 */
#include "business/api/records/FriendRequest.h"
#include "business/chat/transcript/ChatViewItemFactory.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/SessionTexts.h"
#include "business/messages/BusiGroupMsgItemWidget.h"
#include "business/messages/DealMsgItemWidget.h"
#include "business/messages/SystemMsgItemWidget.h"
#include "business/people/CFriendsImpl.h"
#include "business/services/PushMessage.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXSession.h"
#include "platform/core/KXUnion.h"
#include "platform/facade/KXPlatform.h"
#include "tests/business/KXChatTestRig.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// 16:30 UTC on 10 March 2026: 00:30 on the 11th in China, 12:30 on the 10th
// in New York, where this test runs (see CMakeLists.txt).
const QDateTime kInstant(QDate(2026, 3, 10), QTime(16, 30), Qt::UTC);

// Gives the moment a chat label is read at. Hour 17 UTC is already 01:00 on the next day in China,
// so utc(10, 17) falls on 11 March there, the same day as kInstant.
QDateTime utc(int day, int hour)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0), Qt::UTC);
}

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// A notice as the service sends it, with its own time as given.
PushMessage notice(const QString &busiType, int noticeType, const QString &createTime)
{
    PushMessage n;
    // createTime goes in as text, so loadMap() and the card together have to get the zone right.
    n.loadMap({{"seq", QStringLiteral("t-") + busiType}, {"type", 1}, {"busiType", busiType}, {"title", "通知"},
               {"content", "已发货"}, {"params", QVariantMap{{"roomId", "x"}, {"grpId", 9}}},
               {"createTime", createTime}, {"icon", "UNI_31"}, {"noticeType", noticeType}});
    return n;
}

} // namespace

// Every view shows the same instant in China time, whatever the computer's
// zone.
class tst_ShownTimes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test pairs this with views() by its name and takes the rows from it.
    void views_data();
    void views();

private:
    QString shown(const QString &view, const QString &createTime);

    // Declared before the rig, so it is destroyed after it and the directory outlasts whatever the
    // rig has open there.
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
};

void tst_ShownTimes::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
}

// The names have to match those in views_data() exactly. An unknown one returns a text that no row
// expects, so a misspelt name fails the test.
QString tst_ShownTimes::shown(const QString &view, const QString &createTime)
{
    const quint64 msecs = quint64(kInstant.toMSecsSinceEpoch());
    if (view == QLatin1String("conversation row")) {
        ChatSession session;
        session.setID(QStringLiteral("tev_1_shown@muc.kx.test"));
        KXSession *stored = context()->OnAddSession(session);
        // Set on the session the context returned, because getLastTimeDesc() is given an id and
        // not the local session.
        stored->setLastTime(msecs);
        return SessionTexts::getLastTimeDesc(session.getID());
    }
    if (view == QLatin1String("chat label, same day"))
        return chatTimeLabel(msecs, utc(10, 17));
    // Read at 01:00 on 12 March in China, which makes the instant's date, the 11th, yesterday.
    if (view == QLatin1String("chat label, next day"))
        return chatTimeLabel(msecs, utc(11, 17));
    if (view == QLatin1String("chat label, long after"))
        return chatTimeLabel(msecs, utc(20, 0));
    if (view == QLatin1String("notice card")) {
        SystemMsgItemWidget card(notice(QStringLiteral("4001"), 300, createTime));
        return card.labelTime()->text();
    }
    if (view == QLatin1String("business-group card")) {
        BusiGroupMsgItemWidget card(notice(QStringLiteral("8013"), 200, createTime));
        return card.timeLabel()->text();
    }
    if (view == QLatin1String("trade card")) {
        DealMsgItemWidget card;
        card.setPushMessage(notice(QStringLiteral("1020"), 100, createTime));
        return card.labelTime()->text();
    }
    if (view == QLatin1String("friend request")) {
        FriendRequest request;
        request.type = QStringLiteral("2");
        request.objectID = 4711;
        request.objectName = QStringLiteral("商会");
        // In seconds, unlike the milliseconds used for the session and the chat labels.
        request.createTime = kInstant.toSecsSinceEpoch();
        CFriendsImpl::instance()->OnSaveFriends(QList<FriendRequest>{request});
        // The request's numeric objectID is the union's id as text. If saving made no union, the
        // empty result fails the comparison.
        const KXUnion *alliance = context()->GetUnion(QStringLiteral("4711"));
        return alliance ? alliance->getExtendParam(QStringLiteral("friendApplyTime"), QStringLiteral("business")).toString()
                        : QString();
    }
    return QStringLiteral("(no such view)");
}

void tst_ShownTimes::views_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("createTime"); // the notice's own time, as the service writes it
    QTest::addColumn<QString>("text");

    // Both strings name the same instant. Were the one without a zone read as New York time, 00:30
    // on the 11th would be 04:30 UTC and the cards would show 12:30.
    const QString inUtc = QStringLiteral("2026-03-10T16:30:00Z");
    const QString inChina = QStringLiteral("2026-03-11 00:30:00"); // no zone: China time
    // The date alone tells the zones apart here: in New York the instant still falls on 03-10.
    QTest::newRow("conversation row") << "conversation row" << QString() << "03-11";
    QTest::newRow("chat label, same day") << "chat label, same day" << QString() << "00:30";
    QTest::newRow("chat label, next day") << "chat label, next day" << QString() << "昨天 00:30";
    QTest::newRow("chat label, long after") << "chat label, long after" << QString() << "2026-03-11 00:30";
    QTest::newRow("notice card, zoned time") << "notice card" << inUtc << "00:30";
    QTest::newRow("notice card, service's time") << "notice card" << inChina << "00:30";
    QTest::newRow("business-group card, zoned time") << "business-group card" << inUtc << "00:30";
    QTest::newRow("business-group card, service's time") << "business-group card" << inChina << "00:30";
    // Trade cards show the date as well, so these rows check the change of day and not just the
    // hour.
    QTest::newRow("trade card, zoned time") << "trade card" << inUtc << "2026-03-11 00:30";
    QTest::newRow("trade card, service's time") << "trade card" << inChina << "2026-03-11 00:30";
    QTest::newRow("friend request") << "friend request" << QString() << "2026-03-11 00:30:00";
}

void tst_ShownTimes::views()
{
    QFETCH(QString, view);
    QFETCH(QString, createTime);
    QFETCH(QString, text);
    QCOMPARE(shown(view, createTime), text);
}

QTEST_MAIN(tst_ShownTimes)
#include "tst_ShownTimes.moc"
