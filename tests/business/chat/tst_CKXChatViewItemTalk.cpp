/*
 * Checks what the base class of chat bubbles supplies around the content: layout, title, avatar,
 * click areas, send time-out, read state and pointer. A test builds a KXItemTestView, adds a
 * bubble of fixed content size, paints when it needs pixels or drawn areas, then sends mouse
 * presses and reads the numbers the view gathered through notifiedIds. Adding a bubble lays it out
 * at once, so its rectangles can be read without painting. The two-side setting belongs to the
 * view class and not to one view, so a test that changes it affects later ones until cleanup puts
 * it back.
 */
#include "business/chat/transcript/CKXChatViewItemTalk.h"

#include "business/chat/transcript/IChatViewTalkItemData.h"
#include "business/conversation/ChatMessage.h"
#include "tests/business/chat/KXChatItemTestKit.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A bubble whose content has a given size, so the base's layout shows alone.
class KXFixedBubble : public CKXChatViewItemTalk
{
public:
    // The side is chosen by mine and not taken from the message's sender; addBubble keeps the two
    // in step. The time text is fixed, which is why the titles expected in titleText end in 10:30.
    KXFixedBubble(KXMessage *message, bool mine, const QSize &content, bool showTitle = true)
        : CKXChatViewItemTalk(message, new IChatViewTalkItemData(mine, showTitle, QStringLiteral("10:30")), nullptr)
        , m_content(content)
    {
        m_itemType = 1;
    }

    // These getters hand out copies of rectangles the base keeps for itself. After a new layout a
    // test has to read them again, as selectionModeShiftsOthersOnce does.
    QRectF avatarRect() const { return m_avatarRect; }
    QRectF titleRect() const { return m_titleRect; }
    QRectF statusRect() const { return m_statusRect; }
    QRectF collectRect() const { return m_collectRect; }
    QRectF checkRect() const { return m_checkRect; }
    using CKXChatViewItemTalk::setHasUnread;
    using CKXChatViewItemTalk::drawPointer;
    using CKXChatViewItemTalk::pointerTriangle;

protected:
    // The width on offer is ignored, so the size never depends on fonts or wrapping and the tables
    // can give exact pixels. The base adds its margin afterwards: 100 x 20 becomes 112 x 32 in
    // chat mode.
    QSize measureContent(int) override { return m_content; }
    // Left empty so that the pixels the tests probe come from the base's own painting.
    void paintContent(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

private:
    QSize m_content;
};

// Keeps a bubble together with the message it shows. The row owns the message, while item is a
// bare pointer that the row never deletes. Hold the Row in a local variable as long as the bubble
// is in use, or the message goes at the end of the statement.
struct Row
{
    std::unique_ptr<KXMessage> message;
    KXFixedBubble *item = nullptr;
};

// Sender 100 stands for the user and 200 for somebody else, in line with the mine flag. On return
// the bubble is in the view and laid out, but not yet painted.
Row addBubble(KXItemTestView &t, bool mine, const QSize &content = QSize(100, 20), bool showTitle = true)
{
    Row row;
    row.message = makeMessage(2, mine ? QStringLiteral("100") : QStringLiteral("200"));
    row.item = new KXFixedBubble(row.message.get(), mine, content, showTitle);
    t.view.addItem(row.item, 0);
    return row;
}

} // namespace

class tst_CKXChatViewItemTalk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void layout_data();
    void layout();
    void rowHeight_data();
    void rowHeight();
    void selectionModeShiftsOthersOnce();
    void titleText_data();
    void titleText();
    void avatar_data();
    void avatar();
    void avatarFollowsItsFile();
    void sendStatusAreas_data();
    void sendStatusAreas();
    void sendTimeout();
    void sendTimeoutFires();
    void readState_data();
    void readState();
    void collectLinkOnlyWhenOffered();
    void checkBoxInSelectionMode();
    void pointerAsDrawn_data();
    void pointerAsDrawn();

private:
    QTemporaryDir m_dir;
};

// Runs once before the first test. The directory is a member, so it lasts as long as the test
// object, and the avatar tests write their pictures into it as well.
void tst_CKXChatViewItemTalk::initTestCase()
{
    startItemContext(m_dir.path());
}

// QtTest calls this after each test function and each data row, even when a failed check made the
// test return early. Without it, the row that turns two sides off would leave later own bubbles on
// the left.
void tst_CKXChatViewItemTalk::cleanup()
{
    CKXChatView::setTwoSide(true);
}

// In the first row the avatar ends at 10 + 36 = 46 and a 10 px gap puts title and content at 56.
// The content starts below the title at 5 + 20 = 25, the status 6 px after it at 56 + 112 + 6 =
// 174, and the height is 25 + 32 + 5 = 62.
void tst_CKXChatViewItemTalk::layout_data()
{
    QTest::addColumn<bool>("mine");
    QTest::addColumn<bool>("twoSide");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QRectF>("avatar");
    QTest::addColumn<QRectF>("title");
    QTest::addColumn<QRectF>("content");
    QTest::addColumn<QRectF>("status");
    QTest::addColumn<bool>("left");
    QTest::addColumn<int>("height");

    // View 600 px wide; content 100 x 20, plus the 6 px margin in chat mode.
    QTest::newRow("other's message") << false << true << 0 << QRectF(10, 5, 36, 36) << QRectF(56, 5, 250, 20)
                                     << QRectF(56, 25, 112, 32) << QRectF(174, 25, 18, 32) << true << 62;
    // Mirrored from the right edge: the avatar starts at 600 - 10 - 36 = 554 and the text ends 10
    // px before it, at 544. The content therefore starts at 544 - 112 = 432 and the status at 432
    // - 6 - 18 = 408.
    QTest::newRow("own message on the right")
        << true << true << 0 << QRectF(554, 5, 36, 36) << QRectF(294, 5, 250, 20) << QRectF(432, 25, 112, 32)
        << QRectF(408, 25, 18, 32) << false << 62;
    // The numbers equal those of somebody else's message, so here the setting alone decides the
    // side.
    QTest::newRow("own message, two sides off")
        << true << false << 0 << QRectF(10, 5, 36, 36) << QRectF(56, 5, 250, 20) << QRectF(56, 25, 112, 32)
        << QRectF(174, 25, 18, 32) << true << 62;
    // History mode has no avatar, status area or margin. The content keeps its measured 100 x 20
    // under a 20 px title, which makes 40, and the layout is a left one although the message is
    // the user's own.
    QTest::newRow("history layout") << true << true << 1 << QRectF() << QRectF(0, 0, 594, 20)
                                    << QRectF(18, 20, 100, 20) << QRectF() << true << 40;
}

void tst_CKXChatViewItemTalk::layout()
{
    QFETCH(bool, mine);
    QFETCH(bool, twoSide);
    QFETCH(int, mode);
    QFETCH(QRectF, avatar);
    QFETCH(QRectF, title);
    QFETCH(QRectF, content);
    QFETCH(QRectF, status);
    QFETCH(bool, left);
    QFETCH(int, height);

    // Has to come before the bubble is added, because adding it is what lays it out.
    CKXChatView::setTwoSide(twoSide);
    KXItemTestView t(mode);
    Row row = addBubble(t, mine);
    QCOMPARE(row.item->rect(), QRectF(0, 0, 600, height));
    QCOMPARE(row.item->avatarRect(), avatar);
    QCOMPARE(row.item->titleRect(), title);
    QCOMPARE(row.item->getContentRect(), content);
    QCOMPARE(row.item->statusRect(), status);
    QCOMPARE(row.item->isLeftLayout(), left);
}

void tst_CKXChatViewItemTalk::rowHeight_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("measured"); // before the 6 px margin of chat mode
    QTest::addColumn<bool>("showTitle");
    QTest::addColumn<bool>("mine");
    QTest::addColumn<bool>("unread");
    QTest::addColumn<int>("height");

    // With a title the row needs 30 px besides the content: 5 above, 20 for the title and 5 below,
    // so 18 measured gives 18 + 12 + 30 = 60. The two 4 px rows have only 16 px of content and
    // come out at 36, the avatar's height, with or without a title.
    QTest::newRow("short content with title") << 0 << 4 << true << false << false << 36;
    QTest::newRow("short content without title") << 0 << 4 << false << false << false << 36;
    QTest::newRow("30 px content with title") << 0 << 18 << true << false << false << 60;
    // Without a title nothing is added to a tall content but its margin: 40 + 12 = 52.
    QTest::newRow("tall content without title") << 0 << 40 << false << false << false << 52;
    // The read state line costs 22 px, the difference between 82 and the 60 of the same content
    // without it. Only own messages have it, as the next row shows.
    QTest::newRow("own with read state line") << 0 << 18 << true << true << true << 82;
    QTest::newRow("other's ignore the read state") << 0 << 18 << true << false << true << 60;
    QTest::newRow("history mode") << 1 << 18 << true << false << false << 38;
}

void tst_CKXChatViewItemTalk::rowHeight()
{
    QFETCH(int, mode);
    QFETCH(int, measured);
    QFETCH(bool, showTitle);
    QFETCH(bool, mine);
    QFETCH(bool, unread);
    QFETCH(int, height);

    KXItemTestView t(mode);
    auto message = makeMessage(2);
    auto *item = new KXFixedBubble(message.get(), mine, QSize(50, measured), showTitle);
    // Set before the item is added, so that the first layout already counts the read state line.
    item->setHasUnread(unread);
    t.view.addItem(item, 0);
    QCOMPARE(item->rect().height(), double(height));
}

// Selection mode moves somebody else's bubble 30 px to the right, its avatar from 10 to 40. The
// status area stays where it was, and the user's own bubble does not move at all.
void tst_CKXChatViewItemTalk::selectionModeShiftsOthersOnce()
{
    KXItemTestView t;
    Row other = addBubble(t, false);
    Row own = addBubble(t, true);
    const QRectF otherContent = other.item->getContentRect();
    const QRectF ownContent = own.item->getContentRect();
    const QRectF otherStatus = other.item->statusRect();

    // Switched on twice on purpose: a shift added to the current position, and not to the position
    // without selection, would leave the content 60 px away after the second round.
    for (int i = 0; i < 2; ++i) {
        other.item->setCanSelected(true);
        own.item->setCanSelected(true);
    }
    QCOMPARE(other.item->getContentRect(), otherContent.translated(30, 0));
    QCOMPARE(other.item->avatarRect().left(), 40.0);
    QCOMPARE(other.item->statusRect(), otherStatus);
    QCOMPARE(own.item->getContentRect(), ownContent);

    t.view.updateItems(); // laid out again while selecting: still shifted once
    QCOMPARE(other.item->getContentRect(), otherContent.translated(30, 0));

    other.item->setCanSelected(false);
    QCOMPARE(other.item->getContentRect(), otherContent);
}

void tst_CKXChatViewItemTalk::titleText_data()
{
    QTest::addColumn<bool>("mine");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("titleMode");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("title");

    QTest::newRow("other's message") << false << 0 << 1 << "" << "张三-东方 10:30";
    QTest::newRow("with a prefix") << false << 0 << 1 << "客服" << "客服/张三-东方 10:30";
    // In chat mode an own message shows only the time, even when a prefix is set. History mode
    // names the sender for own messages too.
    QTest::newRow("own message in chat mode") << true << 0 << 1 << "客服" << "10:30";
    QTest::newRow("own message in history mode") << true << 1 << 1 << "" << "张三-东方 10:30";
    QTest::newRow("titles off") << false << 0 << 2 << "" << "";
}

void tst_CKXChatViewItemTalk::titleText()
{
    QFETCH(bool, mine);
    QFETCH(int, mode);
    QFETCH(int, titleMode);
    QFETCH(QString, prefix);
    QFETCH(QString, title);

    KXItemTestView t(mode, 600, 400, titleMode);
    t.access->prefix = prefix;
    Row row = addBubble(t, mine);
    QCOMPARE(row.item->titleText(), title);
}

void tst_CKXChatViewItemTalk::avatar_data()
{
    QTest::addColumn<bool>("withPicture");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QColor>("color");

    QTest::newRow("letter tile without picture") << false << true << QColor(QStringLiteral("#3296FA"));
    QTest::newRow("picture") << true << true << QColor(Qt::red);
    // Qt's gray value weighs red with 11 parts of 32, so pure red gives 255 * 11 / 32 = 87,
    // rounded down, in the three channels alike.
    QTest::newRow("inactive picture is gray") << true << false << QColor(87, 87, 87);
}

void tst_CKXChatViewItemTalk::avatar()
{
    QFETCH(bool, withPicture);
    QFETCH(bool, active);
    QFETCH(QColor, color);

    KXItemTestView t;
    if (withPicture) {
        QImage red(50, 50, QImage::Format_RGB32);
        red.fill(Qt::red);
        t.access->avatar = m_dir.filePath(QStringLiteral("avatar.png"));
        QVERIFY(red.save(t.access->avatar));
    }
    t.access->active = active;
    Row row = addBubble(t, false);
    const QImage image = t.paint();
    const QPoint probe = row.item->avatarRect().topLeft().toPoint() + QPoint(18, 6); // inside the round avatar, above the letter
    QCOMPARE(QColor(image.pixel(probe)), color);

    // A press on the avatar reports 3 whether a letter, a picture or a gray picture is drawn
    // there.
    sendMouse(row.item, QEvent::GraphicsSceneMousePress, row.item->avatarRect().center());
    QCOMPARE(notifiedIds(t.view), QList<int>{3});
}

void tst_CKXChatViewItemTalk::sendStatusAreas_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<int>>("notified");
    QTest::addColumn<bool>("animating");

    // A failed status set on the message leaves the animation flag on; of the three states here
    // only sent clears it.
    QTest::newRow("failed: the mark sends again") << 1 << QList<int>{10} << true;
    QTest::newRow("sending") << 0 << QList<int>{} << true;
    QTest::newRow("sent: animation stops") << 2 << QList<int>{} << false;
}

void tst_CKXChatViewItemTalk::sendStatusAreas()
{
    QFETCH(int, status);
    QFETCH(QList<int>, notified);
    QFETCH(bool, animating);

    KXItemTestView t;
    Row row = addBubble(t, true);
    // Painted as failed first, so the mark for sending again has been on the bubble. In the other
    // two states the press lands where that mark was, and a click area kept from the first paint
    // would still report 10.
    row.message->setSendStatus(KXMessage::SendFailed);
    t.paint();
    row.message->setSendStatus(KXMessage::SendStatus(status));
    t.paint();
    const QRectF mark = row.item->statusRect();
    // The status area is 18 px wide, so 9 px from its left edge is the middle of the mark.
    sendMouse(row.item, QEvent::GraphicsSceneMousePress, QPointF(mark.left() + 9, mark.center().y()));
    QCOMPARE(notifiedIds(t.view), notified);
    QCOMPARE(row.item->isSendingActive(), animating);
}

void tst_CKXChatViewItemTalk::avatarFollowsItsFile()
{
    // Bubbles share their avatar pictures; a file written again at the same
    // path is still what the next paint shows.
    KXItemTestView t;
    t.access->avatar = m_dir.filePath(QStringLiteral("changing.png"));
    QImage picture(50, 50, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(t.access->avatar));
    Row row = addBubble(t, false);
    const QPoint probe = row.item->avatarRect().topLeft().toPoint() + QPoint(18, 6);
    QCOMPARE(QColor(t.paint().pixel(probe)), QColor(Qt::red));

    // Nobody tells the bubble about the new picture; the next paint has to notice it without help.
    picture.fill(Qt::blue);
    QVERIFY(picture.save(t.access->avatar));
    QFile file(t.access->avatar);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Both saves can fall into one step of the file system's clock and then carry the same time.
    // Moving the time 60 s ahead makes the second file differ for certain. The file has to be open
    // for setFileTime, hence the open and close around it.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(QColor(t.paint().pixel(probe)), QColor(Qt::blue));
}

void tst_CKXChatViewItemTalk::sendTimeout()
{
    KXItemTestView t;
    Row text = addBubble(t, true);
    QVERIFY(text.item->isFailureTimerActive());
    // Calls the time-out's slot directly and so needs no waiting. It reports 11 and ends both the
    // animation and the timer, and restartSending then starts the two again.
    text.item->on_sendedfailed();
    QCOMPARE(notifiedIds(t.view), QList<int>{11});
    QVERIFY(!text.item->isSendingActive());
    QVERIFY(!text.item->isFailureTimerActive());
    text.item->restartSending();
    QVERIFY(text.item->isSendingActive());
    QVERIFY(text.item->isFailureTimerActive());

    // File-like messages wait for their upload result instead.
    auto file = makeMessage(6, QStringLiteral("100"));
    // This bubble is never put into a view. It is declared after its message and is therefore
    // destroyed before it.
    KXFixedBubble fileItem(file.get(), true, QSize(10, 10));
    QVERIFY(!fileItem.isFailureTimerActive());
    fileItem.restartSending();
    QVERIFY(!fileItem.isFailureTimerActive());
    QVERIFY(fileItem.isSendingActive());
}

void tst_CKXChatViewItemTalk::sendTimeoutFires()
{
    // The time-outs of all bubbles share one clock: each bubble still
    // reports once, in its own 10 s, and a removed bubble never does.
    KXItemTestView t;
    Row first = addBubble(t, true);
    Row removed = addBubble(t, true);
    Row restarted = addBubble(t, true);
    // From here on the test no longer uses the item pointer of this row, only the absence of its
    // report.
    t.view.removeItem(removed.item);
    // The time-out of this bubble is already running. Restarting must replace it, since a second
    // one beside it would report twice.
    restarted.item->restartSending();
    // Three bubbles, two reports: the removed one stays silent. The limit of 15 s leaves 5 s of
    // slack over the time-out. The parentheses keep the comma in the list from splitting the
    // macro's arguments.
    QTRY_COMPARE_WITH_TIMEOUT(notifiedIds(t.view), (QList<int>{11, 11}), 15000);
    QVERIFY(!first.item->isFailureTimerActive());
    QVERIFY(!restarted.item->isFailureTimerActive());
}

void tst_CKXChatViewItemTalk::readState_data()
{
    QTest::addColumn<QString>("readmates");
    QTest::addColumn<QList<int>>("notified");

    // The roommates are a, b and c. With only a among the readers, two are left and a press on the
    // line reports 19; with the full list the same press reports nothing.
    QTest::newRow("two have not read") << "a" << QList<int>{19};
    QTest::newRow("all have read") << "a,b,c" << QList<int>{};
}

void tst_CKXChatViewItemTalk::readState()
{
    QFETCH(QString, readmates);
    QFETCH(QList<int>, notified);

    KXItemTestView t;
    auto message = makeMessage(8, QStringLiteral("100"));
    message->setRoommates(QStringLiteral("a,b,c"));
    message->setReadmates(readmates);
    auto *item = new KXFixedBubble(message.get(), true, QSize(240, 80));
    item->setHasUnread(true);
    t.view.addItem(item, 0);
    t.paint();
    const QRectF content = item->getContentRect();
    // The read state line lies under the content and takes 22 px, as the rowHeight table shows, so
    // 11 px below the content is its middle.
    sendMouse(item, QEvent::GraphicsSceneMousePress, QPointF(content.right() - 10, content.bottom() + 11));
    QCOMPARE(notifiedIds(t.view), notified);
}

void tst_CKXChatViewItemTalk::collectLinkOnlyWhenOffered()
{
    // Each round gets a view of its own, so a notification from one cannot be mistaken for one
    // from the other.
    for (bool offered : {false, true}) {
        KXItemTestView t;
        t.view.setCanCollect(offered);
        Row row = addBubble(t, false);
        t.paint();
        const QRectF collect = row.item->collectRect();
        sendMouse(row.item, QEvent::GraphicsSceneMousePress, QPointF(collect.left() + 4, collect.center().y()));
        QCOMPARE(notifiedIds(t.view), offered ? QList<int>{20} : QList<int>{});
    }
}

void tst_CKXChatViewItemTalk::checkBoxInSelectionMode()
{
    KXItemTestView t;
    Row row = addBubble(t, false);
    t.paint();
    sendMouse(row.item, QEvent::GraphicsSceneMousePress, row.item->checkRect().center());
    QCOMPARE(notifiedIds(t.view), QList<int>{3}); // the avatar lies under the check box
    // The view goes on gathering notifications, so the avatar's 3 has to be cleared before the
    // second press is checked.
    t.view.notifications.clear();
    row.item->setCanSelected(true);
    t.paint();
    sendMouse(row.item, QEvent::GraphicsSceneMousePress, row.item->checkRect().center());
    QCOMPARE(notifiedIds(t.view), QList<int>{18});
}

void tst_CKXChatViewItemTalk::pointerAsDrawn_data()
{
    QTest::addColumn<bool>("mine");
    QTest::addColumn<QColor>("border");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QPoint>("scroll");

    const QColor line(0xd3, 0xdc, 0xe6);
    const QColor blue(0x4a, 0xbd, 0xff);
    QTest::newRow("other's bubble") << false << line << QColor(Qt::white) << QPoint(0, 0);
    QTest::newRow("own bubble, scrolled") << true << blue << blue << QPoint(0, -9);
    // Painting a pixel twice in an opaque colour looks the same as painting it once.
    // Half-transparent colours reveal an extra stroke, a missing one or a changed order.
    QTest::newRow("see-through colours") << false << QColor(0, 0, 0, 90) << QColor(255, 0, 0, 128) << QPoint(2, 3);
}

void tst_CKXChatViewItemTalk::pointerAsDrawn()
{
    // However the pointer is put on the bubble, it is what drawing its
    // triangle and the line hiding the bubble's border gives.
    QFETCH(bool, mine);
    QFETCH(QColor, border);
    QFETCH(QColor, background);
    QFETCH(QPoint, scroll);

    KXItemTestView t;
    Row row = addBubble(t, mine);
    const QRectF content = row.item->getContentRect();
    // Paints the pointer on a fresh image, through drawPointer or stroke by stroke as the
    // reference. Both ways need the same backdrop and offset, because see-through colours mix with
    // what lies beneath.
    auto picture = [&](bool byHand) {
        QImage image(t.view.width(), int(content.bottom()) + 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(0xf5, 0xf6, 0xf7));
        QPainter painter(&image);
        painter.translate(scroll);
        if (!byHand) {
            row.item->drawPointer(&painter, border, background);
            return image;
        }
        const QPolygonF triangle = row.item->pointerTriangle();
        painter.setPen(border);
        painter.setBrush(background);
        painter.drawPolygon(triangle);
        painter.setPen(background);
        // A line in the background colour opens the border between the triangle's first and last
        // points. It stops 1 px short at both ends, so the corners of the outline remain.
        painter.drawLine(triangle.first() + QPointF(0, 1), triangle.last() - QPointF(0, 1));
        return image;
    };
    const QImage drawn = picture(true);
    QCOMPARE(picture(false), drawn);
    QCOMPARE(picture(false), drawn); // once more, from what the first time kept
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it,
// as the next line does.
QTEST_MAIN(tst_CKXChatViewItemTalk)
#include "tst_CKXChatViewItemTalk.moc"
