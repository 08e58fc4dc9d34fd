/*
 * Checks the defaults of KXMessage, the keys and value types of its map, and that a message
 * survives toMap() followed by loadMap(). The tests pin key names and types, since code that reads
 * such a map depends on both.
 */
#include "platform/core/KXMessage.h"
#include "platform/core/KXUtils.h"

#include <QtTest>

class tst_KXMessage : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void mapKeysAndTypes();
    void roundTrip();
    void fileInfoIsNotLoaded();
};

void tst_KXMessage::defaults()
{
    // Taken before the constructor runs, so the message's default time can be equal or later but
    // not earlier.
    const quint64 before = KXUtils::getCurrentTimestamp();
    KXMessage message;
    QCOMPARE(message.getValueType(), 3u);
    QCOMPARE(message.getSendStatus(), KXMessage::Sending);
    QCOMPARE(message.getType(), 0u);
    QVERIFY(message.getIsShow());
    QVERIFY(message.getTime() >= before);
    QVERIFY(!message.isDelay());
}

void tst_KXMessage::mapKeysAndTypes()
{
    KXMessage message;
    message.setSubtype(4);
    const QVariantMap map = message.toMap();
    const QStringList expected = {"data_status", "extendParam", "id",       "isShow",    "msg_body",
                                  "msg_send_status", "msg_time", "msg_type", "sender_id", "session_id"};
    // The subtype set above adds no key of its own: the map holds just these ten, in sorted order.
    QCOMPARE(map.keys(), expected);
    // QVariant converts between number types on reading, so the type itself is checked;
    // 1600000000123, used in roundTrip(), would not fit into 32 bits.
    QCOMPARE(map.value(QStringLiteral("msg_time")).userType(), int(QMetaType::ULongLong));
    QCOMPARE(map.value(QStringLiteral("msg_send_status")).userType(), int(QMetaType::Int));
    QCOMPARE(map.value(QStringLiteral("msg_type")).userType(), int(QMetaType::UInt));
    QCOMPARE(map.value(QStringLiteral("isShow")).userType(), int(QMetaType::Bool));
}

void tst_KXMessage::roundTrip()
{
    KXMessage message;
    message.setID(QStringLiteral("m1"));
    message.setType(7);
    message.setSessionId(QStringLiteral("room@muc.example"));
    message.setSenderId(QStringLiteral("u1"));
    message.setTime(1600000000123ull);
    message.setBody(QStringLiteral("正文"));
    message.setSendStatus(KXMessage::SendFailed);
    message.setIsShow(false);
    // Delay, roommates and readmates have no key in the list of mapKeysAndTypes(), so this checks
    // that they still come through the map.
    message.setDelay(true);
    message.setRoommates(QStringLiteral("a,b"));
    message.setReadmates(QStringLiteral("a"));

    KXMessage loaded;
    loaded.loadMap(message.toMap());
    QCOMPARE(loaded.getID(), QStringLiteral("m1"));
    QCOMPARE(loaded.getType(), 7u);
    QCOMPARE(loaded.getSessionId(), QStringLiteral("room@muc.example"));
    QCOMPARE(loaded.getSenderId(), QStringLiteral("u1"));
    QCOMPARE(loaded.getTime(), 1600000000123ull);
    QCOMPARE(loaded.getBody(), QStringLiteral("正文"));
    QCOMPARE(loaded.getSendStatus(), KXMessage::SendFailed);
    QVERIFY(!loaded.getIsShow());
    QVERIFY(loaded.isDelay());
    QCOMPARE(loaded.roommates(), QStringLiteral("a,b"));
    QCOMPARE(loaded.readmates(), QStringLiteral("a"));
}

void tst_KXMessage::fileInfoIsNotLoaded()
{
    KXMessage message;
    // loadMap() takes msg_body but leaves msg_file_info out, so the key does not come back from
    // toMap().
    message.loadMap({{QStringLiteral("msg_file_info"), QStringLiteral("{}")}, {QStringLiteral("msg_body"), "b"}});
    QVERIFY(!message.toMap().contains(QStringLiteral("msg_file_info")));
    QCOMPARE(message.getBody(), QStringLiteral("b"));
}

QTEST_GUILESS_MAIN(tst_KXMessage)
#include "tst_KXMessage.moc"
