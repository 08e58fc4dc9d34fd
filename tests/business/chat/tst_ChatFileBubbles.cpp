/*
 * Turns messages into the transcript's view items for files, pictures, voice messages and
 * stickers, and checks what the items report. A message goes through the factory, the resulting
 * item joins a test view, and a paint brings it up to the message's state. The cases then change
 * the message, paint again and compare texts, sizes, timers or the ids the view was notified of.
 * All cases share one temporary directory, so each uses file names of its own, and the names that
 * stand for absent files must not be written by another case.
 */
#include "business/chat/transcript/CKXChatViewItemAudio.h"
#include "business/chat/transcript/ChatViewItemFactory.h"
#include "business/chat/transcript/CKXChatViewItemFace.h"
#include "business/chat/transcript/CKXChatViewItemFile.h"
#include "business/chat/transcript/CKXChatViewItemImg.h"
#include "business/conversation/ImageMessage.h"
#include "business/services/KXBusiUtils.h"
#include "tests/business/chat/KXChatItemTestKit.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Keeps a message alive beside the item that was made from a raw pointer to it. The item pointer
// is only borrowed: nothing here deletes it.
template <typename Item>
struct Bubble
{
    std::unique_ptr<KXMessage> message;
    Item *item = nullptr;
    // The cast is unchecked, so call this only for messages that really are a FileMessage, as the
    // file and voice cases do.
    FileMessage *file() const { return static_cast<FileMessage *>(message.get()); }
};

// The dynamic_cast gives null when the factory picks another class for the message's type, so the
// template argument also states which class a test expects.
template <typename Item>
Bubble<Item> addBubble(KXItemTestView &t, std::unique_ptr<KXMessage> message)
{
    Bubble<Item> bubble;
    // Moving the unique_ptr leaves the message at its address, so a FileMessage or ImageMessage
    // pointer that a test took before the call stays valid after it.
    bubble.message = std::move(message);
    bubble.item = dynamic_cast<Item *>(createChatViewItem(bubble.message.get()));
    t.view.addItem(bubble.item, 0);
    t.paint();
    return bubble;
}

// Saves a plain blue picture, with the format taken from the path's suffix. The path is returned
// so that the call can stand directly inside a setter.
QString writePicture(const QString &path, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels until it is filled.
    image.fill(Qt::blue);
    image.save(path);
    return path;
}

} // namespace

class tst_ChatFileBubbles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fileStateText_data();
    void fileStateText();
    void fileCard();
    void uploadedFileTimesOut_data();
    void uploadedFileTimesOut();
    void pictureFollowsItsFile();
    void pictureOpensOnRelease();
    void copyPicture_data();
    void copyPicture();
    void voiceAnimation();
    void voiceWithoutDuration();
    void sticker();

private:
    QTemporaryDir m_dir;
};

void tst_ChatFileBubbles::initTestCase()
{
    startItemContext(m_dir.path());
}

// The columns pair up by index, so a row needs a text for each state. "upload" repeats state 4 to
// show that a second paint in the same state keeps the text.
void tst_ChatFileBubbles::fileStateText_data()
{
    QTest::addColumn<QList<int>>("states"); // one file moving through them
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("upload") << QList<int>{4, 4, 5} << QStringList{"发送中 40%", "发送中 40%", ""};
    QTest::newRow("failed upload") << QList<int>{4, 3} << QStringList{"发送中 40%", "发送失败"};
    QTest::newRow("download") << QList<int>{0, 1, 2} << QStringList{"下载", "正在下载 40%", ""};
    QTest::newRow("unknown state") << QList<int>{9} << QStringList{""};
}

void tst_ChatFileBubbles::fileStateText()
{
    QFETCH(QList<int>, states);
    QFETCH(QStringList, texts);

    KXItemTestView t;
    auto bubble = addBubble<CKXChatViewItemFile>(t, makeMessage(6));
    // The progress is set once and stays 40 through all states; only the texts of states 4 and 1
    // show it.
    bubble.file()->setFileProgress(40);
    for (int i = 0; i < states.size(); ++i) {
        bubble.file()->setFileState(states.at(i));
        t.paint();
        QCOMPARE(bubble.item->stateText(), texts.at(i));
    }
}

void tst_ChatFileBubbles::fileCard()
{
    KXItemTestView t;
    auto message = makeMessage(6);
    FileMessage *file = static_cast<FileMessage *>(message.get());
    // Four times 11 characters plus the suffix makes 49, too many for the card. The shown name is
    // therefore cut at its end and closes with an ellipsis, while the tip keeps the full name.
    const QString name = QStringLiteral("季度报价汇总-华东区-").repeated(4) + QStringLiteral(".xlsx");
    file->setName(name);
    file->setSize(1536);
    auto bubble = addBubble<CKXChatViewItemFile>(t, std::move(message));

    QCOMPARE(bubble.item->sizeText(), QStringLiteral("大小:") + KXBusiUtils::getFileSizeStr(1536));
    QVERIFY(bubble.item->shownName().endsWith(QChar(0x2026)));
    QCOMPARE(bubble.item->toolTipText(), name);
    QCOMPARE(bubble.item->getContentRect().size(), QSizeF(240, 80));
    // The item is 30 pixels higher than its card of 80.
    QCOMPARE(bubble.item->rect().height(), 110.0);

    const QRectF content = bubble.item->getContentRect();
    // This lies 69 pixels below the card's top, which is 11 above its bottom edge and so inside
    // the row of links.
    const double footer = content.top() + 58 + 11;
    // The order of the clicks matters, because the ids are compared as a list: 5, 6, then 17. The
    // last two links are measured from the right edge, at 230 and 190 of the card's 240 pixels.
    click(bubble.item, QPointF(content.left() + 10, footer));  // "下载"
    click(bubble.item, QPointF(content.right() - 10, footer)); // "查看"
    click(bubble.item, QPointF(content.right() - 50, footer)); // "另存为"
    QCOMPARE(notifiedIds(t.view), (QList<int>{5, 6, 17}));
}

// The timer needs three things at once: the user's own file (sender "100"), file state 5 and send
// status 0. Each of the other rows breaks one of them.
void tst_ChatFileBubbles::uploadedFileTimesOut_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QList<int>>("states"); // one file moving through them
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("timed");

    QTest::newRow("own file uploaded, still sending") << "100" << QList<int>{4, 5} << 0 << true;
    QTest::newRow("own file still uploading") << "100" << QList<int>{4} << 0 << false;
    QTest::newRow("own file uploaded and sent") << "100" << QList<int>{4, 5} << 2 << false;
    QTest::newRow("someone else's file") << "200" << QList<int>{5} << 0 << false;
}

// A file that was uploaded but never confirmed by the IM account reports its
// time-out, as a text does, instead of showing "sending" for good.
void tst_ChatFileBubbles::uploadedFileTimesOut()
{
    QFETCH(QString, sender);
    QFETCH(QList<int>, states);
    QFETCH(int, status);
    QFETCH(bool, timed);

    KXItemTestView t;
    auto bubble = addBubble<CKXChatViewItemFile>(t, makeMessage(6, sender));
    // Set before the file states, so that the paint which sees state 5 already finds the send
    // status of the row.
    bubble.message->setSendStatus(KXMessage::SendStatus(status));
    for (int state : states) {
        bubble.file()->setFileState(state);
        t.paint();
    }
    QCOMPARE(bubble.item->isFailureTimerActive(), timed);
    if (!timed)
        return;
    // Called directly, so the test need not wait for the real time-out.
    bubble.item->on_sendedfailed();
    QCOMPARE(notifiedIds(t.view), QList<int>{11});
    // Painted again in the same state, it does not start over; a new upload does.
    t.paint();
    QVERIFY(!bubble.item->isFailureTimerActive());
    // The paint at state 4 lets the item see the file leave state 5, which makes the next 5 count
    // as a new upload.
    bubble.file()->setFileState(4);
    t.paint();
    bubble.file()->setFileState(5);
    t.paint();
    QVERIFY(bubble.item->isFailureTimerActive());
}

void tst_ChatFileBubbles::pictureFollowsItsFile()
{
    KXItemTestView t;
    auto message = makeMessage(5);
    ImageMessage *image = static_cast<ImageMessage *>(message.get());
    const QString local = m_dir.filePath(QStringLiteral("picture.png"));
    // The path is known before the file exists. With state 1 the item shows the downloading
    // placeholder, whose height is kept below for comparison.
    image->setLocalPath(local);
    image->setFileState(1);
    auto bubble = addBubble<CKXChatViewItemImg>(t, std::move(message));
    QCOMPARE(bubble.item->loadedPath(), QStringLiteral(":/trv/Resources/trv/file_downloading.png"));
    QVERIFY(!bubble.item->pictureSize().isEmpty());
    const double downloadingHeight = bubble.item->rect().height();

    // The download finishes: the next paint shows the picture, fitted into
    // 170 x 170, and the transcript is stacked again for its size.
    writePicture(local, QSize(400, 200));
    // The file is on disk before the state changes, so the next paint can load it.
    image->setFileState(2);
    t.paint();
    QCOMPARE(bubble.item->loadedPath(), local);
    // 400 x 200 is scaled by 170 / 400 = 0.425, which gives 170 x 85. The content is 12 pixels
    // larger each way: 182 x 97.
    QCOMPARE(bubble.item->pictureSize(), QSize(170, 85));
    QCOMPARE(bubble.item->getContentRect().size(), QSizeF(182, 97));
    QVERIFY(bubble.item->rect().height() != downloadingHeight);

    // The 1000-pixel preview comes first once it exists.
    image->setThumb1000LocalPath(writePicture(m_dir.filePath(QStringLiteral("preview.png")), QSize(100, 100)));
    t.paint();
    // Small pictures are enlarged too: 100 x 100 becomes 170 x 170. The square shape also proves
    // that the preview was loaded, as the local file would still give 170 x 85.
    QCOMPARE(bubble.item->pictureSize(), QSize(170, 170));

    // Without a file and without a transfer the broken-picture placeholder.
    auto lost = makeMessage(5, QStringLiteral("200"), QStringLiteral("m2"));
    static_cast<ImageMessage *>(lost.get())->setLocalPath(m_dir.filePath(QStringLiteral("missing.png")));
    auto broken = addBubble<CKXChatViewItemImg>(t, std::move(lost));
    QCOMPARE(broken.item->loadedPath(), QStringLiteral(":/trv/Resources/trv/split_graph.png"));
}

void tst_ChatFileBubbles::pictureOpensOnRelease()
{
    KXItemTestView t;
    auto message = makeMessage(5);
    static_cast<ImageMessage *>(message.get())
        ->setLocalPath(writePicture(m_dir.filePath(QStringLiteral("open.png")), QSize(50, 50)));
    auto bubble = addBubble<CKXChatViewItemImg>(t, std::move(message));
    const QPointF inside = bubble.item->getContentRect().center();
    sendMouse(bubble.item, QEvent::GraphicsSceneMousePress, inside);
    // The press alone must not open the picture; id 7 comes with the release.
    QCOMPARE(notifiedIds(t.view), QList<int>{});
    sendMouse(bubble.item, QEvent::GraphicsSceneMouseRelease, inside);
    QCOMPARE(notifiedIds(t.view), QList<int>{7});
}

void tst_ChatFileBubbles::copyPicture_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::newRow("local file") << true;
    QTest::newRow("no local file") << false;
}

void tst_ChatFileBubbles::copyPicture()
{
    QFETCH(bool, withFile);
    KXItemTestView t;
    auto message = makeMessage(5);
    ImageMessage *image = static_cast<ImageMessage *>(message.get());
    // A name from a peer may hold HTML's own characters.
    const QString local = m_dir.filePath(QStringLiteral("a\"b&c.png"));
    if (withFile)
        writePicture(local, QSize(20, 10));
    image->setLocalPath(withFile ? local : m_dir.filePath(QStringLiteral("gone.png")));
    image->setUrl(QStringLiteral("message/200_1_0001.png"));
    auto bubble = addBubble<CKXChatViewItemImg>(t, std::move(message));
    bubble.item->setSelected(true);
    // Without a local file the selected text is the path of the placeholder being shown.
    QCOMPARE(bubble.item->getSelectedText(), withFile ? local : bubble.item->loadedPath());

    bubble.item->copyToClipboard();
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    QCOMPARE(mime->text(), QStringLiteral("OSS_OBJ:message/200_1_0001.png"));
    QCOMPARE(mime->hasImage(), withFile);
    if (withFile) {
        // The clipboard gets the picture in the file's own size, not in the size fitted for the
        // bubble.
        QCOMPARE(qvariant_cast<QImage>(mime->imageData()).size(), QSize(20, 10));
        // The name must appear as a&quot;b&amp;c.png; left raw, its quote could end an HTML
        // attribute early.
        QVERIFY(mime->html().contains(local.toHtmlEscaped()));
        QVERIFY(!mime->html().contains(local));
    } else {
        QVERIFY(!mime->hasHtml());
    }
}

void tst_ChatFileBubbles::voiceAnimation()
{
    KXItemTestView t;
    auto message = makeMessage(7);
    // The length is a text with a fraction and is cut, not rounded: "3.7" counts as 3 seconds.
    ChatMessage(*message).setContentParam(QStringLiteral("audioLength"), QStringLiteral("3.7"));
    auto bubble = addBubble<CKXChatViewItemAudio>(t, std::move(message));
    QCOMPARE(bubble.item->duration(), 3);
    QCOMPARE(bubble.item->getContentRect().size(), QSizeF(73, 32));
    QVERIFY(!bubble.item->isAnimating());

    // Not listened to yet: a click plays it.
    click(bubble.item, bubble.item->getContentRect().center());
    QCOMPARE(notifiedIds(t.view), QList<int>{8});

    bubble.file()->setAudioState(2);
    t.paint();
    QVERIFY(bubble.item->isAnimating());
    QCOMPARE(bubble.item->animationFrame(), 0);
    QList<int> frames;
    // The ticks are called by hand. Three seconds take six of them, two per second: the frame runs
    // 1, 2, 0, 1, 2, and the sixth tick stops at the resting frame 2 instead of going on to 0.
    for (int tick = 0; tick < 6; ++tick) {
        bubble.item->on_playingAudio();
        frames.append(bubble.item->animationFrame());
    }
    QCOMPARE(frames, (QList<int>{1, 2, 0, 1, 2, 2})); // three seconds, then at rest
    QVERIFY(!bubble.item->isAnimating());

    t.paint(); // still playing: no restart
    QVERIFY(!bubble.item->isAnimating());
    // Only leaving state 2, seen by a paint, allows the animation to start again.
    bubble.file()->setAudioState(1);
    t.paint();
    QCOMPARE(bubble.item->animationFrame(), 2);
    bubble.file()->setAudioState(2);
    t.paint();
    QVERIFY(bubble.item->isAnimating());
}

// With no audioLength the animation still starts, but the first tick ends it at the resting frame.
void tst_ChatFileBubbles::voiceWithoutDuration()
{
    KXItemTestView t;
    auto bubble = addBubble<CKXChatViewItemAudio>(t, makeMessage(7));
    bubble.file()->setAudioState(2);
    t.paint();
    QVERIFY(bubble.item->isAnimating());
    bubble.item->on_playingAudio();
    QVERIFY(!bubble.item->isAnimating());
    QCOMPARE(bubble.item->animationFrame(), 2);
}

void tst_ChatFileBubbles::sticker()
{
    KXItemTestView t;
    // A sticker whose picture is missing leaves the room of its path text.
    auto gone = makeMessage(4, QStringLiteral("200"), QStringLiteral("m1"));
    // A sticker message carries the path of its picture in its body.
    gone->setBody(m_dir.filePath(QStringLiteral("no-such-sticker.png")));
    auto missing = addBubble<CKXChatViewItemFace>(t, std::move(gone));
    QVERIFY(missing.item);
    const QFontMetrics metrics(t.view.getTextFont());
    QCOMPARE(missing.item->getContentRect().size(),
             QSizeF(metrics.horizontalAdvance(missing.item->picturePath()), metrics.height()));

    auto drawn = makeMessage(4, QStringLiteral("200"), QStringLiteral("m2"));
    drawn->setBody(writePicture(m_dir.filePath(QStringLiteral("sticker.png")), QSize(240, 60)));
    auto face = addBubble<CKXChatViewItemFace>(t, std::move(drawn));
    // The sticker's room is a fixed square, whatever the picture's proportions: 240 x 60 still
    // takes 120 x 120.
    QCOMPARE(face.item->getContentRect().size(), QSizeF(120, 120));
    sendMouse(face.item, QEvent::GraphicsSceneMousePress, face.item->getContentRect().center());
    QVERIFY(face.item->isSelected());
    QCOMPARE(face.item->getSelectedText(), QString());
}

// QTEST_MAIN creates the application object that fonts and the clipboard need. The moc include
// after it is required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_ChatFileBubbles)
#include "tst_ChatFileBubbles.moc"
