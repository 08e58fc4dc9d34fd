/*
 * Tests the chat view item that draws a notice: its link ids, its size and position, its line
 * wrapping and its reaction to mouse presses. Each test makes a KXItemTestView, and addNotice
 * creates a message, has the factory build the item for it, puts the item into the view and
 * paints. Clicks go to points that partCenter works out from the font, and notifiedIds tells which
 * links the view heard of.
 */
#include "business/chat/transcript/CKXChatViewItemInfo.h"

#include "business/chat/transcript/ChatViewItemFactory.h"
#include "business/conversation/NoticeMessage.h"
#include "tests/business/chat/KXChatItemTestKit.h"

#include <QFontMetrics>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The message is owned here, while the item is a plain pointer to what the view was given. Use it
// only while that view exists.
struct Notice
{
    std::unique_ptr<KXMessage> message;
    CKXChatViewItemInfo *item = nullptr;
};

Notice addNotice(KXItemTestView &t, const QString &text, const QString &businessType = QString(),
                 const QString &linkText = QString(), const QString &linkNo = QString())
{
    Notice notice;
    // Type 12 is what makes the factory build a CKXChatViewItemInfo. The fields are set through
    // ChatMessage before the item is created from the same message.
    notice.message = makeMessage(12);
    ChatMessage chat(*notice.message);
    chat.setText(text);
    chat.setBusinessType(businessType);
    chat.setLinkText(linkText);
    chat.setLinkNo(linkNo);
    notice.item = dynamic_cast<CKXChatViewItemInfo *>(createChatViewItem(notice.message.get()));
    t.view.addItem(notice.item, 0);
    t.paint();
    return notice;
}

// Where a part of the notice's one line is drawn.
QPointF partCenter(const KXItemTestView &t, CKXChatViewItemInfo *item, const QString &line, const QString &part)
{
    const QFontMetrics metrics(t.view.getInfoFont());
    const QRectF content = item->getContentRect();
    // Four pixels of padding, then the width of the text before the part, then half of the part.
    // In "王五申请加入群聊 同意" the part "同意" starts at index 9, so nine characters are measured. The part
    // must occur in the line, and its first occurrence counts. Vertically, 2 is the margin and 10
    // is half of a 20-pixel line.
    const double x = content.left() + 4 + metrics.horizontalAdvance(line.left(line.indexOf(part)))
                     + metrics.horizontalAdvance(part) / 2.0;
    return QPointF(x, content.top() + 2 + 10);
}

} // namespace

class tst_CKXChatViewItemInfo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void linkIds_data();
    void linkIds();
    void oneLineBoxIsCentred();
    void longNoticeWraps();
    void lineBreaksFlowTogether();
    void handledLinkStopsReacting();
    void removedMemberHighlightsNothing();
    void linkAfterExactWrap();

private:
    QTemporaryDir m_dir;
};

void tst_CKXChatViewItemInfo::initTestCase()
{
    startItemContext(m_dir.path());
}

void tst_CKXChatViewItemInfo::linkIds_data()
{
    QTest::addColumn<QString>("businessType");
    QTest::addColumn<int>("linkId");
    // Four business types have an id of their own; another type, or none, falls back to 4.
    QTest::newRow("join request") << "muc_applyjoin" << 21;
    QTest::newRow("join agreed") << "muc_agreejoin" << 22;
    QTest::newRow("direct join") << "muc_directJoin" << 23;
    QTest::newRow("pinned room") << "stickRoom" << 24;
    QTest::newRow("other notice") << "muc_addmember" << 4;
    QTest::newRow("no business type") << "" << 4;
}

void tst_CKXChatViewItemInfo::linkIds()
{
    QFETCH(QString, businessType);
    QFETCH(int, linkId);

    KXItemTestView t;
    const QString text = QStringLiteral("王五申请加入群聊");
    Notice notice = addNotice(t, text, businessType, QStringLiteral("同意"), QStringLiteral("王五"));
    QCOMPARE(notice.item->linkId(), linkId);
    // The item draws the link one space after the text, so the measured line has to include that
    // space.
    const QString line = text + QStringLiteral(" 同意");
    sendMouse(notice.item, QEvent::GraphicsSceneMousePress, partCenter(t, notice.item, line, QStringLiteral("同意")));
    sendMouse(notice.item, QEvent::GraphicsSceneMousePress, partCenter(t, notice.item, line, QStringLiteral("王五")));
    sendMouse(notice.item, QEvent::GraphicsSceneMousePress, partCenter(t, notice.item, line, QStringLiteral("群聊")));
    // Three presses give two notices: the link text and the name passed as link number both react
    // with the same id, while the plain word does not.
    QCOMPARE(notifiedIds(t.view), (QList<int>{linkId, linkId}));
}

void tst_CKXChatViewItemInfo::oneLineBoxIsCentred()
{
    KXItemTestView t(0, 600);
    const QString text = QStringLiteral("张三加入了群聊");
    Notice notice = addNotice(t, text);
    const int width = QFontMetrics(t.view.getInfoFont()).horizontalAdvance(text);
    const QRectF content = notice.item->getContentRect();
    // Four pixels on each side make the 8. The content is 24 high, one line of 20 plus 2 above and
    // below, and the item adds 10 to that while spanning the full 600.
    QCOMPARE(content.width(), double(width + 8));
    QCOMPARE(content.center().x(), 300.0);
    QCOMPARE(notice.item->rect(), QRectF(0, 0, 600, content.height() + 10));
    QCOMPARE(content.height(), 20.0 + 14 - 10);
}

void tst_CKXChatViewItemInfo::longNoticeWraps()
{
    KXItemTestView t(0, 300);
    Notice notice = addNotice(t, QStringLiteral("系统通知：订单已经发货，请注意查收。").repeated(4));
    const QStringList lines = notice.item->wrappedText().split(QLatin1Char('\r'));
    QVERIFY(lines.size() > 1);
    const QFontMetrics metrics(t.view.getInfoFont());
    // The width of 300 leaves 272 for text. Once a notice wraps, its box takes the full 280,
    // however long its longest line is, and stays centred at 150.
    for (const QString &line : lines)
        QVERIFY(metrics.horizontalAdvance(line) <= 300 - 28);
    const QRectF content = notice.item->getContentRect();
    QCOMPARE(content.width(), double(300 - 28 + 8));
    QCOMPARE(content.center().x(), 150.0);
}

void tst_CKXChatViewItemInfo::lineBreaksFlowTogether()
{
    KXItemTestView t;
    Notice notice = addNotice(t, QStringLiteral("第一行\r\n第二行\n第三行"));
    // Breaks vanish without leaving a space. wrappedText marks the item's own line ends with a
    // carriage return, so one left over from the message would look like a wrap.
    QCOMPARE(notice.item->text(), QStringLiteral("第一行第二行第三行"));
    QCOMPARE(notice.item->wrappedText(), QStringLiteral("第一行第二行第三行"));
}

void tst_CKXChatViewItemInfo::handledLinkStopsReacting()
{
    KXItemTestView t;
    const QString text = QStringLiteral("王五申请加入群聊");
    Notice notice = addNotice(t, text, QStringLiteral("muc_applyjoin"), QStringLiteral("同意"));
    const QPointF link = partCenter(t, notice.item, text + QStringLiteral(" 同意"), QStringLiteral("同意"));
    sendMouse(notice.item, QEvent::GraphicsSceneMousePress, link);
    QCOMPARE(notifiedIds(t.view), QList<int>{21});

    // The view handled the request: it removes the area and stacks again.
    notice.item->cancelEvent(21);
    t.view.updateItems();
    t.paint();
    sendMouse(notice.item, QEvent::GraphicsSceneMousePress, link);
    QCOMPARE(notifiedIds(t.view), QList<int>{21});
}

void tst_CKXChatViewItemInfo::removedMemberHighlightsNothing()
{
    KXItemTestView t;
    const QString text = QStringLiteral("王五被移出群聊");
    Notice removed = addNotice(t, text, QStringLiteral("muc_removemember"), QString(), QStringLiteral("王五"));
    // The name is passed as link number just as in linkIds, but for this business type it is
    // neither highlighted nor clickable.
    QCOMPARE(removed.item->getHighlightText(), QString());
    sendMouse(removed.item, QEvent::GraphicsSceneMousePress, partCenter(t, removed.item, text, QStringLiteral("王五")));
    QCOMPARE(notifiedIds(t.view), QList<int>{});
}

void tst_CKXChatViewItemInfo::linkAfterExactWrap()
{
    // A text exactly as wide as the room: the link opens the next line.
    const int room = 300 - 28;
    KXItemTestView t(0, 300);
    const QFontMetrics metrics(t.view.getInfoFont());
    QString text;
    // Fillers go from wide to narrow, each added until it no longer fits, which closes the gap to
    // 272 pixels. The check after the loop confirms that not even a space fits any more.
    for (const QString &filler : {QStringLiteral("通"), QStringLiteral("a"), QStringLiteral("."), QStringLiteral("'")}) {
        while (metrics.horizontalAdvance(text + filler) <= room)
            text += filler;
    }
    QVERIFY(metrics.horizontalAdvance(text + QLatin1Char(' ')) > room);
    Notice notice = addNotice(t, text, QString(), QStringLiteral("查看"));
    // The break stands at the end of the text and the link is not part of wrappedText. The height
    // confirms the second line: two lines of 20 plus the margins exceed 40.
    QCOMPARE(notice.item->wrappedText(), text + QLatin1Char('\r'));
    QVERIFY(notice.item->getContentRect().height() > 2 * 20);
}

QTEST_MAIN(tst_CKXChatViewItemInfo)
#include "tst_CKXChatViewItemInfo.moc"
