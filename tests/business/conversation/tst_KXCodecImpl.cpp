/*
 * Tests the codec that turns a chat message into a one-line JSON body and back, and that reads
 * event notices from nested hashes. initTestCase() files the users and rooms from which encode()
 * fills the sender's card, so the expected names and numbers come from there. The decoding cases
 * start from messages with known values, which shows both what a body sets and what it must leave
 * alone. Warnings are part of the contract: a case announces each expected one before the call.
 */
#include "business/conversation/KXCodecImpl.h"

#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/facade/KXPlatform.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

const QString kBusiness = QStringLiteral("business");
// Filed with a union, so messages encoded for this room carry union id "15" and its name.
const QString kRoom = QStringLiteral("tev_1_r1@muc.kx.test");
// Filed with a nick and an organ of its own, which a notice sent in this room uses in place of the
// user's.
const QString kProjectRoom = QStringLiteral("zibprojectroom_7@muc.kx.test");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// Text that is not a JSON object gives an empty map, and values looked up in it read as empty
// strings.
QVariantMap parse(const QString &body)
{
    return QJsonDocument::fromJson(body.toUtf8()).object().toVariantMap();
}

} // namespace

class tst_KXCodecImpl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void malformedBodies_data();
    void malformedBodies();
    void quotEntity();
    void everyFormReadsAlike_data();
    void everyFormReadsAlike();
    void trimmingAndCard();
    void senderCardChoice();
    void unionFromMessageOrSession();
    void decodeEvent_data();
    void decodeEvent();

private:
    // A second codec beside the one the platform owns. The tests call it directly, but it still
    // reads users and sessions from the shared context.
    KXCodecImpl m_codec;
};

// Files what the sender's card is made from. The login must come before GetMySelf() is filled in,
// since it decides who the own user is. The own user and "200" are in different organs, 12 and 30,
// so a test can tell whose card was written.
void tst_KXCodecImpl::initTestCase()
{
    KXConfiger::instance()->setImServer(QStringLiteral("kx.test"), QStringLiteral("127.0.0.1"), 5222);
    KXPlatform::instance()->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXCodecImpl);
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    context()->OnSetLoginInfo(login);
    KXUser *self = context()->GetMySelf();
    self->setName(QStringLiteral("阿明"));
    self->setExtendParam(QStringLiteral("userId"), 7, kBusiness);
    self->setOrgId(QStringLiteral("12"));
    self->setOrgName(QStringLiteral("东方配件"));
    self->setOrgsName(QStringLiteral("东方"));

    KXUser peer;
    peer.setID(QStringLiteral("200"));
    peer.setName(QStringLiteral("小李"));
    peer.setOrgId(QStringLiteral("30"));
    context()->OnAddUser(peer);

    ChatSession room;
    room.setID(kRoom);
    room.setUnionId(QStringLiteral("15"));
    room.setUnionName(QStringLiteral("华东联盟"));
    context()->OnAddSession(room);
    ChatSession project;
    project.setID(kProjectRoom);
    project.setExtendParam(QStringLiteral("nick"), QStringLiteral("项目组"), kBusiness);
    project.setExtendParam(QStringLiteral("organId"), QStringLiteral("88"), kBusiness);
    context()->OnAddSession(project);
}

// Each row gives a type, its content and the type expected after decoding. These agree except for
// the emoticon, which is sent as text and so comes back as 2 instead of 4. Sizes are numbers while
// values such as "audioLength" are strings, and both must survive the trip.
void tst_KXCodecImpl::roundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariantMap>("content");
    QTest::addColumn<int>("receivedType");

    QTest::newRow("text") << 2 << QVariantMap{{"text", QStringLiteral("你好 \"quoted\"")}} << 2;
    QTest::newRow("emoticon sent as text") << 4 << QVariantMap{{"text", QStringLiteral("[微笑]")}} << 2;
    QTest::newRow("picture") << 5 << QVariantMap{{"url", "message/1_2_0042.png"}, {"size", 204800},
                                                 {"picWidth", 640}, {"picHeight", 480}, {"ext", "png"}} << 5;
    QTest::newRow("file") << 6 << QVariantMap{{"url", "message/a.xlsx"}, {"name", "报价.xlsx"}, {"size", 1536}} << 6;
    QTest::newRow("voice") << 7 << QVariantMap{{"url", "message/v.mp3"}, {"audioLength", "12"}} << 7;
    QTest::newRow("card") << 13 << QVariantMap{{"name", "王五"}, {"buId", "300"}, {"businessName", "名片"}} << 13;
    QTest::newRow("goods link") << 11 << QVariantMap{{"linkId", "g-9"}, {"linkImg", "goods/9.png"},
                                                    {"linkPrice", "99.00"}, {"linkOrganId", "30"}} << 11;
    QTest::newRow("inquiry") << 8 << QVariantMap{{"linkId", "INQ1"}, {"linkTitle", "询价"}, {"isParts", "1"}} << 8;
    QTest::newRow("quote") << 9 << QVariantMap{{"linkId", "Q1"}, {"linkDesc", "3 项"}} << 9;
    QTest::newRow("order") << 10 << QVariantMap{{"linkId", "O1"}, {"isPay", "1"}, {"linkDesc", "120.00"}} << 10;
    QTest::newRow("notice") << 12 << QVariantMap{{"text", "加入聊天"}, {"subtype", "all"},
                                                {"businessType", "muc_addmember"}} << 12;
    QTest::newRow("read receipt") << 16 << QVariantMap{{"msgKey", "m-1"}, {"roomId", "r1"}} << 16;
    QTest::newRow("pack") << 15 << QVariantMap{{"linkTitle", "聊天记录"}, {"roomId", "r1"}} << 15;
    QTest::newRow("pay") << 14 << QVariantMap{{"linkDesc", "8.00"}} << 14;
    // Without content, only the type, the id and the sender's card have to come through.
    QTest::newRow("echo") << 3 << QVariantMap{} << 3;
}

// Encodes a message for kRoom, decodes the body into a fresh message and compares the content, the
// id and the sender's card.
void tst_KXCodecImpl::roundTrip()
{
    QFETCH(int, type);
    QFETCH(QVariantMap, content);
    QFETCH(int, receivedType);

    ChatMessage sent;
    sent.setID(QStringLiteral("m-%1").arg(type));
    sent.setType(unsigned(type));
    sent.setSessionId(kRoom);
    for (auto it = content.cbegin(); it != content.cend(); ++it)
        sent.setContentParam(it.key(), it.value());
    const QString body = m_codec.encode(sent);
    // The body must stay on one line, so the JSON has to be written in its compact form.
    QVERIFY(!body.contains(QLatin1Char('\n')));

    ChatMessage received;
    m_codec.decode(&received, body);
    QCOMPARE(int(received.getType()), receivedType);
    QCOMPARE(received.getID(), sent.getID());
    // Variants compare numbers by value, so an int such as 204800 matches whatever numeric type
    // the JSON reader returns.
    for (auto it = content.cbegin(); it != content.cend(); ++it)
        QCOMPARE(received.getParam(it.key()), it.value());
    // Only the "text" parameter becomes the body; for rows without one, both sides are empty.
    QCOMPARE(received.getBody(), content.value(QStringLiteral("text")).toString());
    // No sender was set on the message, so the card is the own user's, while the union comes from
    // the room's session.
    QCOMPARE(received.senderNick(), QStringLiteral("阿明"));
    QCOMPARE(received.organId(), QStringLiteral("12"));
    QCOMPARE(received.unionName(), QStringLiteral("华东联盟"));
}

// A row with a warning is a body that must be refused; an empty warning marks one that is read in
// spite of wrong parts.
void tst_KXCodecImpl::malformedBodies_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("warning");

    QTest::newRow("not JSON") << QStringLiteral("hello") << QStringLiteral("not a JSON object");
    QTest::newRow("array") << QStringLiteral("[1,2]") << QStringLiteral("not a JSON object");
    QTest::newRow("truncated") << QStringLiteral("{\"type\":\"text\",") << QStringLiteral("not a JSON object");
    QTest::newRow("unknown type") << QStringLiteral("{\"type\":\"video\",\"sendMsgKey\":\"x\"}")
                                  << QStringLiteral("unknown type:video");
    QTest::newRow("type 0 has no name") << QStringLiteral("{\"type\":\"\",\"sendMsgKey\":\"x\"}")
                                        << QStringLiteral("unknown type:");
    // "content" and "user" have the wrong JSON kind, but type and key are usable: the message is
    // read with an empty body and no warning is expected.
    QTest::newRow("content not an object")
        << QStringLiteral("{\"type\":\"text\",\"sendMsgKey\":\"k\",\"content\":5,\"user\":[]}") << QString();
}

void tst_KXCodecImpl::malformedBodies()
{
    QFETCH(QString, body);
    QFETCH(QString, warning);

    ChatMessage message;
    // Recognisable values, so a refused body that still changed something would show. Type 6 also
    // differs from the 2 that a text body would set.
    message.setID(QStringLiteral("before"));
    message.setType(6);
    // The expected text is escaped because it is meant literally, not as a pattern. Announcing it
    // also makes the test fail if decode() stays silent.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
    m_codec.decode(&message, body);
    if (warning.isEmpty()) {
        QCOMPARE(message.getType(), 2u);
        QCOMPARE(message.getID(), QStringLiteral("k"));
        QCOMPARE(message.getBody(), QString());
    } else {
        // A refused body leaves both id and type as they were: the type is checked before anything
        // is written.
        QCOMPARE(message.getID(), QStringLiteral("before"));
        QCOMPARE(message.getType(), 6u);
    }
}

// The body is first parsed as it stands, and "&quot;" is replaced by a quotation mark only if that
// fails. Replacing it up front would damage text that really contains the entity.
void tst_KXCodecImpl::quotEntity()
{
    // Valid as it stands: the entity is text and stays.
    ChatMessage literal;
    m_codec.decode(&literal, QStringLiteral("{\"type\":\"text\",\"sendMsgKey\":\"a\",\"content\":{\"text\":\"say &quot;hi&quot;\"}}"));
    QCOMPARE(literal.getBody(), QStringLiteral("say &quot;hi&quot;"));

    // Only parses with the entity replaced: the fallback.
    ChatMessage escaped;
    m_codec.decode(&escaped, QStringLiteral("{&quot;type&quot;:&quot;text&quot;,&quot;sendMsgKey&quot;:&quot;b&quot;}"));
    QCOMPARE(escaped.getID(), QStringLiteral("b"));

    // Breaks either way: untouched.
    ChatMessage broken;
    broken.setID(QStringLiteral("keep"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not a JSON object")));
    // As it stands, the last string never closes. With the entity replaced, the text becomes \"\"
    // but the outer object still lacks its closing brace, so both attempts fail and the id is
    // kept.
    m_codec.decode(&broken, QStringLiteral("{\"type\":\"text\",\"content\":{\"text\":\"&quot;}"));
    QCOMPARE(broken.getID(), QStringLiteral("keep"));
}

// Bodies chosen for the points where two JSON readers could differ: escapes, nested values,
// numbers, null, repeated keys and values of an unexpected kind. No expected result is listed,
// because the test compares the two readings with each other.
void tst_KXCodecImpl::everyFormReadsAlike_data()
{
    QTest::addColumn<QString>("body");

    QTest::newRow("text") << QStringLiteral("{\"type\":\"text\",\"sendMsgKey\":\"k\",\"content\":{\"text\":\"hi \\u00e9\"},"
                                            "\"user\":{\"nick\":\"n\",\"organId\":12,\"unionId\":null},\"roommates\":\",a\"}");
    QTest::newRow("picture") << QStringLiteral("{\"type\":\"image\",\"sendMsgKey\":\"p\",\"content\":{\"url\":\"a.png\","
                                               "\"size\":204800,\"ratio\":1.5,\"tags\":[\"x\",2],\"meta\":{\"w\":1}}}");
    // After trimming and removal of the prefix, all four content keys name the same parameter, and
    // "type" appears twice as well. Both readers must settle on the same winner.
    QTest::newRow("equal and trimmed keys") << QStringLiteral("{\"type\":\"text\",\"sendMsgKey\":\"d\",\"content\":{"
                                                              "\"text \":\"a\",\"text\":\"b\",\"business_content_text\":\"c\","
                                                              "\"text\":\"d\"},\"type\":\"file\"}");
    // The key is the number 7 here, and it must still give the message a non-empty id.
    QTest::newRow("values of other kinds") << QStringLiteral("{\"type\":\"text\",\"sendMsgKey\":7,\"roommates\":null,"
                                                             "\"user\":{\"nick\":true,\"userId\":[1]},\"content\":[]}");
    // Distinguishes a text that is present but empty from one that is missing, which the null
    // check in the test picks up.
    QTest::newRow("empty and missing texts") << QStringLiteral("{\"type\":\"text\",\"sendMsgKey\":\"e\",\"content\":{\"text\":\"\"},"
                                                               "\"user\":{\"nick\":\"\",\"organName\":\"\"}}");
    QTest::newRow("card not an object") << QStringLiteral("{\"type\":\"card\",\"sendMsgKey\":\"c\",\"user\":\"n\"}");
}

// A body reads the same whichever reader takes it: a leading byte order mark
// leaves it to QJsonDocument and changes nothing else.
void tst_KXCodecImpl::everyFormReadsAlike()
{
    QFETCH(QString, body);

    ChatMessage plain;
    m_codec.decode(&plain, body);
    ChatMessage general;
    m_codec.decode(&general, QChar(0xFEFF) + body);
    // Guards against a hollow pass: if neither reader accepted the body, the two messages would
    // agree for the wrong reason.
    QVERIFY(!plain.getID().isEmpty());

    const QHash<QString, QVariant> expected = general.getExtendParams(QString());
    const QHash<QString, QVariant> actual = plain.getExtendParams(QString());
    // The loop below only visits the expected keys, so a surplus parameter in the other reading
    // would be noticed here alone.
    QCOMPARE(QStringList(actual.keys()).size(), expected.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (it.key() == QLatin1String("msg_time"))
            continue; // the moment each message was made
        const QVariant value = actual.value(it.key());
        // Equality alone is too lenient: variants of different numeric types can be equal, as can
        // a null and an empty string. Type and nullness are therefore compared as well, and the
        // failure names the key.
        QVERIFY2(value.userType() == it.value().userType() && value == it.value()
                     && value.toString().isNull() == it.value().toString().isNull(),
                 qPrintable(it.key()));
    }
}

// Type and key are trimmed before use. An empty "user" object leaves the earlier sender details
// standing, while a card with content replaces them.
void tst_KXCodecImpl::trimmingAndCard()
{
    ChatMessage message;
    message.setExtendParam(QStringLiteral("nick"), QStringLiteral("old"), kBusiness);
    m_codec.decode(&message, QStringLiteral("{\"type\":\" text \",\"sendMsgKey\":\" k1 \",\"user\":{},"
                                            "\"roommates\":\",a,b\"}"));
    QCOMPARE(message.getID(), QStringLiteral("k1"));
    QCOMPARE(message.getType(), 2u);
    QCOMPARE(message.senderNick(), QStringLiteral("old"));
    QCOMPARE(message.roommates(), QStringLiteral(",a,b"));

    m_codec.decode(&message, QStringLiteral("{\"type\":\"text\",\"sendMsgKey\":\"k1\",\"user\":{\"nick\":\"new\"}}"));
    QCOMPARE(message.senderNick(), QStringLiteral("new"));
    // The second card holds only a nick, yet "unionId" now exists as a parameter and the organ
    // name reads as empty: fields the card lacks are filed too.
    QVERIFY(message.containsExtendParam(QStringLiteral("unionId"), kBusiness));
    QCOMPARE(message.organName(), QString());
}

// Shows whose details go into "user". A notice in the project room takes the session's nick,
// whereas an ordinary text in the same room takes the own user's name. A message with a known
// sender takes that user's record.
void tst_KXCodecImpl::senderCardChoice()
{
    ChatMessage notice;
    notice.setType(12);
    notice.setSessionId(kProjectRoom);
    QCOMPARE(parse(m_codec.encode(notice)).value("user").toMap().value("nick").toString(), QStringLiteral("项目组"));

    ChatMessage text;
    text.setType(2);
    text.setSessionId(kProjectRoom);
    QCOMPARE(parse(m_codec.encode(text)).value("user").toMap().value("nick").toString(), QStringLiteral("阿明"));

    ChatMessage fromPeer;
    fromPeer.setType(2);
    fromPeer.setSessionId(kRoom);
    // The peer belongs to organ 30 and the own user to 12, so "30" shows that the card follows the
    // sender.
    fromPeer.setSenderId(QStringLiteral("200"));
    QCOMPARE(parse(m_codec.encode(fromPeer)).value("user").toMap().value("organId").toString(), QStringLiteral("30"));

    ChatMessage unknown;
    unknown.setType(2);
    unknown.setSenderId(QStringLiteral("999"));
    const QVariantMap card = parse(m_codec.encode(unknown)).value("user").toMap();
    QCOMPARE(card.value("nick").toString(), QString());
    // For a sender the context does not know, the card keeps its full set of seven fields, with
    // the nick left empty.
    QCOMPARE(card.size(), 7);

    ChatMessage nameless;
    // Type 17 has no name to send, so the "type" field is written empty.
    nameless.setType(17);
    QCOMPARE(parse(m_codec.encode(nameless)).value("type").toString(), QString());
}

// The union fields are chosen one by one: a parameter on the message wins, and the session fills
// in what the message lacks.
void tst_KXCodecImpl::unionFromMessageOrSession()
{
    ChatMessage own;
    own.setType(2);
    own.setSessionId(kRoom);
    // Set to an empty string, the name still counts as present, so the room's union name must not
    // replace it. "unionId" is not set and therefore comes from the session as "15".
    own.setExtendParam(QStringLiteral("unionName"), QString(), kBusiness);
    const QVariantMap card = parse(m_codec.encode(own)).value("user").toMap();
    QCOMPARE(card.value("unionName").toString(), QString());
    QCOMPARE(card.value("unionId").toString(), QStringLiteral("15"));
}

// The notice is JSON text under "content", either at the top level or down the chain event, items,
// item. Its "type" is mapped: "1" gives 0 and "2" gives 1, while "3" leaves 3.
void tst_KXCodecImpl::decodeEvent_data()
{
    QTest::addColumn<QVariantHash>("fields");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("type");

    const QString notice = QStringLiteral("{\"seq\":\" C1 \",\"type\":\"2\",\"busiType\":\"1301\",\"noticeType\":200}");
    const QVariantHash item{{"content", notice}};
    QTest::newRow("nested") << QVariantHash{{"delay", ""}, {"event", QVariantHash{{"items", QVariantHash{{"item", item}}}}}}
                            << QStringLiteral("C1") << 1;
    QTest::newRow("flat") << QVariantHash{{"delay", ""}, {"content", QStringLiteral("{\"seq\":\"S2\",\"type\":\"1\"}")}}
                          << QStringLiteral("S2") << 0;
    // The chain stops at an empty "items", so there is no content to read: the id stays empty and
    // the type remains the 3 set beforehand.
    QTest::newRow("broken chain") << QVariantHash{{"delay", ""}, {"event", QVariantHash{{"items", QVariantHash{}}}}}
                                  << QString() << 3;
    QTest::newRow("type 3 kept") << QVariantHash{{"delay", ""}, {"content", QStringLiteral("{\"seq\":\"S3\",\"type\":\"3\"}")}}
                                 << QStringLiteral("S3") << 3;
    // An empty "seq" leaves the message without an id, but the type is still mapped, from "1" to
    // 0.
    QTest::newRow("no seq") << QVariantHash{{"delay", ""}, {"content", QStringLiteral("{\"seq\":\"\",\"type\":\"1\"}")}}
                            << QString() << 0;
    QTest::newRow("not JSON") << QVariantHash{{"delay", ""}, {"content", QStringLiteral("nope")}} << QString() << 3;
}

void tst_KXCodecImpl::decodeEvent()
{
    QFETCH(QVariantHash, fields);
    QFETCH(QString, id);
    QFETCH(int, type);

    KXMessage message;
    // Starting from 3, which neither "1" nor "2" maps to, shows whether decodeEvent() set the
    // type.
    message.setType(3);
    // Only this row is expected to warn; announcing it for the others would make them fail for a
    // missing message.
    if (QByteArray(QTest::currentDataTag()) == "no seq")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("seq")));
    m_codec.decodeEvent(&message, fields);
    // Each row has "delay" with an empty value, so it is the presence of the key that marks a
    // message as delayed, even when the content cannot be read.
    QVERIFY(message.isDelay());
    QCOMPARE(message.getID(), id);
    QCOMPARE(int(message.getType()), type);
    // The parsed notice is kept whole under "msg_map" with its values as received. The id was
    // trimmed from " C1 " to "C1", so the stored "seq" has to be trimmed before comparing.
    if (!id.isEmpty())
        QCOMPARE(message.getExtendParam(QStringLiteral("msg_map"), kBusiness).toMap().value("seq").toString().trimmed(), id);
}

QTEST_GUILESS_MAIN(tst_KXCodecImpl)
#include "tst_KXCodecImpl.moc"
