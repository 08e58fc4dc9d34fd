/*
 * Checks the card bubbles of the transcript: their size, their clickable links and the texts and
 * pictures they derive from a message. addCard() builds a message from a type and a set of content
 * parameters, lets the factory choose the item for it, and adds and paints that item in a test
 * view. The tests then either cast the item to its concrete class and ask for a derived value, or
 * click at a position and read the notification ids the view collected. All tests share the item
 * context started once in initTestCase().
 */
#include "business/chat/transcript/CKXChatViewItemCard.h"
#include "business/chat/transcript/ChatViewItemFactory.h"
#include "business/chat/transcript/CKXChatViewItemGoods.h"
#include "business/chat/transcript/CKXChatViewItemInquiry.h"
#include "business/chat/transcript/CKXChatViewItemOrder.h"
#include "business/chat/transcript/CKXChatViewItemPack.h"
#include "business/chat/transcript/CKXChatViewItemQuote.h"
#include "business/conversation/ChatMessage.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXOssInterface.h"
#include "tests/business/chat/KXChatItemTestKit.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Keeps the message alive for the item, which was created from a plain pointer to it. Moving a
// Card leaves the message at its address, so returning one by value is fine.
struct Card
{
    std::unique_ptr<KXMessage> message;
    CKXChatViewItem *item = nullptr;
};

Card addCard(KXItemTestView &t, unsigned type, const QVariantMap &content,
             const QString &sender = QStringLiteral("200"))
{
    Card card;
    card.message = makeMessage(type, sender);
    ChatMessage chat(*card.message);
    // The parameters are set before the item is created and painted, so the item has the full
    // content from its first layout on.
    for (auto it = content.cbegin(); it != content.cend(); ++it)
        chat.setContentParam(it.key(), it.value());
    card.item = createChatViewItem(card.message.get());
    t.view.addItem(card.item, 0);
    t.paint();
    return card;
}

} // namespace

class tst_ChatCardBubbles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void links_data();
    void links();
    void orderTexts_data();
    void orderTexts();
    void inquiryTitleLines_data();
    void inquiryTitleLines();
    void goodsPicture();
    void businessCardAvatar();
    void readStateOfOwnCards();

private:
    QTemporaryDir m_dir;
};

void tst_ChatCardBubbles::initTestCase()
{
    startItemContext(m_dir.path());
}

// Size is that of the content without margins, and linkId is the notification a click on the link
// gives. The pack is the one card here whose body reports too, with the same id as its link.
void tst_ChatCardBubbles::links_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("linkId");
    QTest::addColumn<bool>("wholeCard"); // the body of the card reports too

    QTest::newRow("inquiry") << 8u << QSizeF(240, 80) << 4 << false;
    QTest::newRow("quote") << 9u << QSizeF(240, 80) << 4 << false;
    QTest::newRow("order") << 10u << QSizeF(240, 80) << 4 << false;
    QTest::newRow("goods") << 11u << QSizeF(240, 80) << 4 << false;
    QTest::newRow("business card") << 13u << QSizeF(200, 66) << 14 << false;
    QTest::newRow("pack") << 15u << QSizeF(200, 50) << 15 << true;
}

void tst_ChatCardBubbles::links()
{
    QFETCH(uint, type);
    QFETCH(QSizeF, size);
    QFETCH(int, linkId);
    QFETCH(bool, wholeCard);

    KXItemTestView t;
    Card card = addCard(t, type, {{QStringLiteral("linkTitle"), QStringLiteral("刹车片 询价")}});
    const QRectF content = card.item->getContentRect();
    QCOMPARE(content.size(), size);
    // The row is 30 higher than the content, so a card of 80 takes 110 and the pack of 50 takes
    // 80.
    QCOMPARE(card.item->rect().height(), size.height() + 30);

    click(card.item, QPointF(content.left() + 40, content.top() + 12)); // the card's body
    QCOMPARE(notifiedIds(t.view), wholeCard ? QList<int>{linkId} : QList<int>{});
    // Forgets the click on the body, so the next comparison holds the link's notification alone,
    // also for the pack.
    t.view.notifications.clear();
    // The link row lies 11 above the bottom edge, at 69 in a card of 80 and at 39 in the pack. The
    // business card has its link at 54 of 66.
    const double linkRow = type == 13u ? content.top() + 54 : content.top() + content.height() - 11;
    click(card.item, QPointF(content.right() - 10, linkRow)); // the link at the right
    QCOMPARE(notifiedIds(t.view), QList<int>{linkId});
}

// For isPay, 1 and 0 become words and other values are shown as they came. The currency sign is
// added only where the price lacks it, so 120 and ¥120 both end as ¥120.
void tst_ChatCardBubbles::orderTexts_data()
{
    QTest::addColumn<QString>("isPay");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("payText");
    QTest::addColumn<QString>("priceText");

    QTest::newRow("paid") << "1" << "120" << "已支付" << "¥120";
    QTest::newRow("unpaid") << "0" << "¥120" << "未支付" << "¥120";
    QTest::newRow("other value kept") << "2" << "120.5" << "2" << "¥120.5";
}

void tst_ChatCardBubbles::orderTexts()
{
    QFETCH(QString, isPay);
    QFETCH(QString, price);
    QFETCH(QString, payText);
    QFETCH(QString, priceText);

    KXItemTestView t;
    Card order = addCard(t, 10, {{QStringLiteral("isPay"), isPay}, {QStringLiteral("linkDesc"), price}});
    auto *item = dynamic_cast<CKXChatViewItemOrder *>(order.item);
    QCOMPARE(item->payText(), payText);
    QCOMPARE(item->price(), priceText);
    // A quote follows the same price rule as an order, so the row's expected price serves both.
    Card quote = addCard(t, 9, {{QStringLiteral("linkDesc"), price}});
    QCOMPARE(dynamic_cast<CKXChatViewItemQuote *>(quote.item)->price(), priceText);
}

void tst_ChatCardBubbles::inquiryTitleLines_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("lines");
    QTest::newRow("short title") << "刹车片" << 1;
    // Nine characters repeated six times make 54, too many for the two lines a card shows at most.
    QTest::newRow("title of three lines") << QStringLiteral("前刹车片总成原厂件").repeated(6) << 2;
}

void tst_ChatCardBubbles::inquiryTitleLines()
{
    QFETCH(QString, title);
    QFETCH(int, lines);

    KXItemTestView t;
    Card card = addCard(t, 8, {{QStringLiteral("linkTitle"), title}});
    auto *item = dynamic_cast<CKXChatViewItemInquiry *>(card.item);
    const QStringList shown = item->titleLines();
    QCOMPARE(shown.size(), lines);
    // The tool tip has the full title even when the lines on the card are cut.
    QCOMPARE(item->toolTipText(), title);
    if (lines == 2) {
        QVERIFY(title.startsWith(shown.first()));
        QVERIFY(shown.last().endsWith(QChar(0x2026))); // the rest, elided
    }
}

// The same item is asked twice, before and after a local copy exists. It must find the copy on the
// second call and not stay with the icon.
void tst_ChatCardBubbles::goodsPicture()
{
    KXOssInterface *oss = KXOssInterface::GetInstance();
    const QString key = QStringLiteral("goods/brake.png");
    KXItemTestView t;
    Card card = addCard(t, 11, {{QStringLiteral("linkImg"), key}});
    auto *goods = dynamic_cast<CKXChatViewItemGoods *>(card.item);
    const QImage icon = goods->picture(); // the icon while there is no copy
    QCOMPARE(icon.size(), QSize(34, 34));

    const QString local = oss->getLocalPath(key);
    QVERIFY(!local.isEmpty());
    // Saving an image does not create missing directories, and the key itself contains one.
    QVERIFY(QDir().mkpath(QFileInfo(local).path()));
    // Twice as wide as high and larger than the icon, so the 34 by 34 result shows that the
    // picture was fitted to the card. The centre pixel tells it from the icon.
    QImage picture(80, 40, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(local, "PNG"));
    const QImage shown = goods->picture();
    QCOMPARE(shown.size(), QSize(34, 34));
    QCOMPARE(QColor(shown.pixel(17, 17)), QColor(Qt::green));

    // A key that would leave the user's files gives no picture from outside:
    // the card keeps its icon.
    Card escaping = addCard(t, 11, {{QStringLiteral("linkImg"), QStringLiteral("../../../outside.png")}});
    // Compared pixel for pixel with the icon taken before any copy existed.
    QCOMPARE(dynamic_cast<CKXChatViewItemGoods *>(escaping.item)->picture(), icon);
}

// The avatar comes from the context's user with the card's buId, while the name line is joined
// from the card's own parameters. Only the path is compared, so no picture file is needed.
void tst_ChatCardBubbles::businessCardAvatar()
{
    KXUser user;
    user.setID(QStringLiteral("300"));
    user.setAvatar(m_dir.filePath(QStringLiteral("300.png")));
    KXPlatform::instance()->getContextService()->OnAddUser(user);

    KXItemTestView t;
    Card known = addCard(t, 13,
                         {{QStringLiteral("buId"), QStringLiteral("300")},
                          {QStringLiteral("name"), QStringLiteral("李四")},
                          {QStringLiteral("businessName"), QStringLiteral("华东汽配")}});
    auto *card = dynamic_cast<CKXChatViewItemCard *>(known.item);
    QCOMPARE(card->avatarPath(), m_dir.filePath(QStringLiteral("300.png")));
    QCOMPARE(card->nameLine(), QStringLiteral("李四-华东汽配"));

    // A user the context does not know gives an empty path.
    Card unknown = addCard(t, 13, {{QStringLiteral("buId"), QStringLiteral("999")}});
    QCOMPARE(dynamic_cast<CKXChatViewItemCard *>(unknown.item)->avatarPath(), QString());
}

// The read-state line appears on a card of the own user, 100, once it has unread state and
// roommates. Clicking it gives a notification of its own, 19.
void tst_ChatCardBubbles::readStateOfOwnCards()
{
    KXItemTestView t;
    Card card = addCard(t, 8, {}, QStringLiteral("100"));
    card.message->setRoommates(QStringLiteral("a,b"));
    card.item->setHasUnread(true);
    // The height changes with the unread state, so the items have to be laid out again before the
    // rectangle is read.
    t.view.updateItems();
    // The usual 80 plus 30, and 22 more for the line.
    QCOMPARE(card.item->rect().height(), 132.0); // the read-state line below the card
    t.paint();
    const QRectF content = card.item->getContentRect();
    // Half of those 22 below the content, so the click hits the middle of the line.
    click(card.item, QPointF(content.right() - 10, content.bottom() + 11));
    QCOMPARE(notifiedIds(t.view), QList<int>{19});
}

QTEST_MAIN(tst_ChatCardBubbles)
#include "tst_ChatCardBubbles.moc"
