/*
 * Checks what the transcript's item factory makes of a stored message: which item class, if any,
 * whose message it is and which time label it shows. Messages come from the item test kit, and the
 * items made from them are owned by the test. The label tests call chatTimeLabel() directly with a
 * fixed present moment, so their results don't depend on the day they run. Labels are in UTC+8
 * throughout, which one test confirms by changing the zone of the process.
 */
#include "business/chat/transcript/ChatViewItemFactory.h"

#include "business/chat/transcript/CKXChatViewItemFace.h"
#include "business/chat/transcript/CKXChatViewItemInfo.h"
#include "business/conversation/ChatMessage.h"
#include "tests/business/chat/KXChatItemTestKit.h"

#include <QTemporaryDir>
#include <QtTest>

#include <time.h>

class tst_ChatViewItemFactory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void itemForEveryType_data();
    void itemForEveryType();
    void nullMessage();
    void stickerLeavesTheMessageAlone();
    void ownMessages_data();
    void ownMessages();
    void timeLabel_data();
    void timeLabel();
    void timeLabelOfOneMinuteAsDaysPass();
    void timeLabelWhateverTheComputersZone_data();
    void timeLabelWhateverTheComputersZone();

private:
    QTemporaryDir m_dir;
};

namespace {

// Not every item is a QObject, so the meta-object gives the name where there is one and a cast
// recognises the info item. A null item fails both casts and gives an empty string, which equals
// the empty class name of the rows that expect no item.
QString className(CKXChatViewItem *item)
{
    if (auto *object = dynamic_cast<QObject *>(item))
        return QString::fromLatin1(object->metaObject()->className());
    if (dynamic_cast<CKXChatViewItemInfo *>(item))
        return QStringLiteral("CKXChatViewItemInfo");
    return QString();
}

QDateTime utc(const QString &text)
{
    QDateTime time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    // Relabels the parsed time as UTC without moving the clock: 01:00 stays 01:00. Converting with
    // toUTC() would shift it by the computer's own zone.
    time.setTimeSpec(Qt::UTC);
    return time;
}

} // namespace

void tst_ChatViewItemFactory::initTestCase()
{
    startItemContext(m_dir.path());
}

void tst_ChatViewItemFactory::itemForEveryType_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("itemClass"); // empty: no item
    QTest::addColumn<int>("itemType");

    // The u suffix matters: a value streamed into a row must have exactly the column's type, here
    // uint.
    QTest::newRow("text") << 2u << "你好 hello" << true << "CKXChatViewItemText" << 1;
    // The text must be the sticker code and nothing else; in the next two rows added words, or
    // just spaces around it, keep it a text item.
    QTest::newRow("text that is a sticker code") << 2u << "[好耶]" << true << "CKXChatViewItemFace" << 2;
    QTest::newRow("code followed by words") << 2u << "[好耶] 来了" << true << "CKXChatViewItemText" << 1;
    QTest::newRow("code only after trimming") << 2u << " [好耶] " << true << "CKXChatViewItemText" << 1;
    QTest::newRow("emoticon") << 4u << "" << true << "CKXChatViewItemFace" << 2;
    QTest::newRow("image") << 5u << "" << true << "CKXChatViewItemImg" << 4;
    QTest::newRow("file") << 6u << "" << true << "CKXChatViewItemFile" << 3;
    QTest::newRow("audio") << 7u << "" << true << "CKXChatViewItemAudio" << 5;
    QTest::newRow("inquiry") << 8u << "" << true << "CKXChatViewItemInquiry" << 10;
    QTest::newRow("quote") << 9u << "" << true << "CKXChatViewItemQuote" << 8;
    QTest::newRow("order") << 10u << "" << true << "CKXChatViewItemOrder" << 11;
    QTest::newRow("goods link") << 11u << "" << true << "CKXChatViewItemGoods" << 6;
    QTest::newRow("notice") << 12u << "张三加入了群聊" << true << "CKXChatViewItemInfo" << 7;
    // A notice needs both the show flag and some text; this row and the next each take one of them
    // away.
    QTest::newRow("hidden notice") << 12u << "张三加入了群聊" << false << "" << 0;
    QTest::newRow("empty notice") << 12u << "" << true << "" << 0;
    QTest::newRow("business card") << 13u << "" << true << "CKXChatViewItemCard" << 12;
    // Shares item type 12 with the business card, so only the class name tells the two apart.
    QTest::newRow("pack") << 15u << "" << true << "CKXChatViewItemPack" << 12;
    // From here on the types have no item in the transcript. Their last column isn't compared,
    // because the test returns once the item is null.
    QTest::newRow("echo") << 3u << "x" << true << "" << 0;
    QTest::newRow("pay") << 14u << "x" << true << "" << 0;
    QTest::newRow("read receipt") << 16u << "x" << true << "" << 0;
    QTest::newRow("unknown type") << 99u << "x" << true << "" << 0;
}

void tst_ChatViewItemFactory::itemForEveryType()
{
    QFETCH(uint, type);
    QFETCH(QString, text);
    QFETCH(bool, shown);
    QFETCH(QString, itemClass);
    QFETCH(int, itemType);

    auto message = makeMessage(type);
    // The temporary ChatMessage writes through to the message it wraps; the sticker rows rely on
    // this, since the factory is given the original.
    ChatMessage(*message).setText(text);
    message->setIsShow(shown);
    std::unique_ptr<CKXChatViewItem> item(createChatViewItem(message.get()));
    QCOMPARE(className(item.get()), itemClass);
    if (!item)
        return;
    QCOMPARE(item->getItemType(), itemType);
    QCOMPARE(item->getMsgID(), QStringLiteral("m1"));
    // Only items derived from the talk class carry a time, so the info item skips this check.
    if (auto *talk = dynamic_cast<CKXChatViewItemTalk *>(item.get()))
        QCOMPARE(talk->getTime(), chatTimeLabel(message->getTime()));
}

void tst_ChatViewItemFactory::nullMessage()
{
    QVERIFY(!createChatViewItem(nullptr));
}

void tst_ChatViewItemFactory::stickerLeavesTheMessageAlone()
{
    auto message = makeMessage(2);
    ChatMessage(*message).setText(QStringLiteral("[真棒]"));
    message->setBody(QStringLiteral("[真棒]"));
    // Taken after text and body are set, so any difference later comes from creating the item.
    const QVariantMap before = message->toMap();

    std::unique_ptr<CKXChatViewItem> item(createChatViewItem(message.get()));
    auto *face = dynamic_cast<CKXChatViewItemFace *>(item.get());
    QVERIFY(face);
    // The file name is the code without its brackets: [真棒] becomes 真棒.png.
    QCOMPARE(face->picturePath(), QStringLiteral(":/Resources/msgpage/expression/真棒.png"));
    // Stored, forwarded and encoded as the sender wrote it.
    QCOMPARE(message->toMap(), before);
    QCOMPARE(message->getType(), 2u);
    QCOMPARE(message->getBody(), QStringLiteral("[真棒]"));
}

void tst_ChatViewItemFactory::ownMessages_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<bool>("mine");
    QTest::newRow("own user") << "100" << true;
    QTest::newRow("someone else") << "200" << false;
    // The signed-in user is 100, so comparing only the beginning of the id would wrongly claim
    // this message.
    QTest::newRow("own id as a prefix") << "1000" << false;
    QTest::newRow("no sender") << "" << false;
}

void tst_ChatViewItemFactory::ownMessages()
{
    QFETCH(QString, sender);
    QFETCH(bool, mine);
    auto message = makeMessage(2, sender);
    ChatMessage(*message).setText(QStringLiteral("hi"));
    std::unique_ptr<CKXChatViewItem> item(createChatViewItem(message.get()));
    auto *talk = dynamic_cast<CKXChatViewItemTalk *>(item.get());
    QVERIFY(talk);
    QCOMPARE(talk->isMine(), mine);
}

void tst_ChatViewItemFactory::timeLabel_data()
{
    QTest::addColumn<qulonglong>("msecs");
    QTest::addColumn<QString>("label");
    auto at = [](const QString &text) { return qulonglong(utc(text).toMSecsSinceEpoch()); };

    // Now: 2026-12-17 12:00 in UTC+8.
    QTest::newRow("today") << at("2026-12-17 01:00") << "09:00";
    // 15:59 UTC is 23:59 in UTC+8, still the 16th and so yesterday. The next row, 31 minutes
    // later, is 00:30 on the 17th and gets no day word, although both fall on the 16th in UTC.
    QTest::newRow("late yesterday") << at("2026-12-16 15:59") << "昨天 23:59";
    QTest::newRow("after midnight in UTC+8") << at("2026-12-16 16:30") << "00:30";
    QTest::newRow("two days ago") << at("2026-12-15 03:00") << "前天 11:00";
    // Day words stop after two days; from the third the full date is shown.
    QTest::newRow("three days ago") << at("2026-12-14 03:00") << "2026-12-14 11:00";
    // A later day gets the bare time, just as today does.
    QTest::newRow("in the future") << at("2026-12-20 03:00") << "11:00";
    QTest::newRow("zero") << 0ull << "1970-01-01 08:00";
    // Taken as seconds, despite the column's name: 86400 seconds is one day after the epoch, at
    // 08:00 in UTC+8. As milliseconds it would be little more than a minute and give 08:01 on the
    // first.
    QTest::newRow("fewer than ten digits, read whole") << 86400ull << "1970-01-02 08:00";
}

void tst_ChatViewItemFactory::timeLabel()
{
    QFETCH(qulonglong, msecs);
    QFETCH(QString, label);
    QCOMPARE(chatTimeLabel(msecs, utc("2026-12-17 04:00")), label);
}

void tst_ChatViewItemFactory::timeLabelOfOneMinuteAsDaysPass()
{
    // Messages of one minute share a label, and it follows the day it is
    // seen from.
    const quint64 msecs = quint64(utc("2026-12-17 01:00").toMSecsSinceEpoch());
    QCOMPARE(chatTimeLabel(msecs, utc("2026-12-17 04:00")), QStringLiteral("09:00"));
    // Seconds are cut off and not rounded: 59 seconds on is still 09:00, and 60 is 09:01.
    QCOMPARE(chatTimeLabel(msecs + 59000, utc("2026-12-17 04:00")), QStringLiteral("09:00"));
    QCOMPARE(chatTimeLabel(msecs + 60000, utc("2026-12-17 04:00")), QStringLiteral("09:01"));
    // The same moment as two lines above, now seen from the next day; a label kept from the
    // earlier call would lack the day word.
    QCOMPARE(chatTimeLabel(msecs + 59000, utc("2026-12-18 04:00")), QStringLiteral("昨天 09:00"));
    QCOMPARE(chatTimeLabel(msecs, utc("2026-12-19 04:00")), QStringLiteral("前天 09:00"));
}

void tst_ChatViewItemFactory::timeLabelWhateverTheComputersZone_data()
{
    QTest::addColumn<QByteArray>("zone");

    QTest::newRow("UTC+8") << QByteArray("Asia/Shanghai");
    QTest::newRow("UTC") << QByteArray("UTC");
    // At the message's time, 01:00 UTC on the 17th, it is 20:00 on the 16th there, so a label in
    // local time would show the wrong hour.
    QTest::newRow("UTC-5, the day before") << QByteArray("America/New_York");
}

// The service keeps China time: every label is China time, whatever the
// computer's zone.
void tst_ChatViewItemFactory::timeLabelWhateverTheComputersZone()
{
    QFETCH(QByteArray, zone);
    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", zone);
    // Makes the C library read TZ again; setting the variable alone need not change the zone
    // already in use.
    tzset();
    const QString shown = chatTimeLabel(quint64(utc("2026-12-17 01:00").toMSecsSinceEpoch()), utc("2026-12-17 04:00"));
    // The saved value goes back before the QCOMPARE, because a failing one returns at once and
    // would leave the changed zone to the rest of the process.
    qputenv("TZ", before);
    tzset();
    QCOMPARE(shown, QStringLiteral("09:00"));
}

QTEST_MAIN(tst_ChatViewItemFactory)
#include "tst_ChatViewItemFactory.moc"
