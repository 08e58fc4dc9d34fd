/*
 * Checks how a text bubble wraps, measures, hit-tests, selects and copies its text. addText sends
 * a message through the item factory into a test view and paints it; the tests then compare
 * displayText, where line feeds mark both the text's own breaks and the wrap points, with widths
 * they measure themselves. Character positions count in that display text, so charCenter can turn
 * an index into a point for hitTestChar or a mouse drag. The expected sizes depend on the view's
 * text font, which is why they are computed and not written down.
 */
#include "business/chat/transcript/CKXChatViewItemText.h"

#include "business/chat/transcript/ChatViewItemFactory.h"
#include "business/conversation/ChatMessage.h"
#include "tests/business/chat/KXChatItemTestKit.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kViewWidth = 600;
// This is 600 - 82 - 36 = 482 px for the text alone. With the margin on both sides a wrapped
// bubble is 482 + 12 = 494 px wide.
constexpr int kMaxTextWidth = kViewWidth - 82 - 36; // chat mode, no collecting
constexpr int kMargin = 6;

struct TextRow
{
    std::unique_ptr<KXMessage> message;
    CKXChatViewItemText *item = nullptr;
};

// The text is written through the ChatMessage wrapper, and the factory picks the item's class from
// the message. Sender 100 makes an own message, the default 200 one from somebody else. The
// returned row owns the message and must be kept while the item is used.
TextRow addText(KXItemTestView &t, const QString &text, const QString &sender = QStringLiteral("200"))
{
    TextRow row;
    row.message = makeMessage(2, sender);
    ChatMessage(*row.message).setText(text);
    row.item = dynamic_cast<CKXChatViewItemText *>(createChatViewItem(row.message.get()));
    t.view.addItem(row.item, 0);
    t.paint();
    return row;
}

// Widths add up character by character, as the transcript measures them.
int charsWidth(const QFontMetrics &metrics, const QString &text)
{
    // Measuring the string in one go could give another sum because of kerning, and the limits
    // checked with this value would then be a few pixels off.
    int width = 0;
    for (const QChar ch : text)
        width += metrics.horizontalAdvance(ch);
    return width;
}

// The first word of a line with the blanks before it; a lone ideograph,
// which is a word of its own.
QString firstWord(const QString &line)
{
    // For " quote, ok" the blank is passed first and the word ends before the next blank, giving "
    // quote,". For " 报价" the result is " 报", and "ok报" gives "ok", since a character from 0x2e80
    // on ends a Latin word.
    int end = 0;
    while (end < line.size() && line.at(end).isSpace())
        ++end;
    if (end < line.size() && line.at(end).unicode() >= 0x2e80)
        return line.left(end + 1);
    while (end < line.size() && !line.at(end).isSpace() && line.at(end).unicode() < 0x2e80)
        ++end;
    return line.left(end);
}

// The middle of a character of the display text.
QPointF charCenter(CKXChatViewItemText *item, const QFont &font, int index)
{
    // The index counts the line feeds too. In "甲\n乙" index 2 is past the first line's length of 1,
    // so 1 + 1 is taken off and column 0 of the second line remains. The index must name a
    // character and not a line feed, because the width of the character at that column is read
    // below.
    const QStringList lines = item->displayText().split(QLatin1Char('\n'));
    int line = 0;
    int column = index;
    while (column > lines.at(line).size()) {
        column -= lines.at(line).size() + 1;
        ++line;
    }
    const QFontMetrics metrics(font);
    const QString &text = lines.at(line);
    const QRectF content = item->getContentRect();
    const double x = content.left() + kMargin + charsWidth(metrics, text.left(column))
                     + metrics.horizontalAdvance(text.at(column)) / 2.0;
    const double y = content.top() + kMargin + line * item->lineHeight() + item->lineHeight() / 2.0;
    return QPointF(x, y);
}

// Follows the order of a real mouse: the press fixes one end, the move goes to the other, and the
// release comes at the same point as the move.
void drag(CKXChatViewItemText *item, const QPointF &from, const QPointF &to)
{
    sendMouse(item, QEvent::GraphicsSceneMousePress, from);
    sendMouse(item, QEvent::GraphicsSceneMouseMove, to);
    sendMouse(item, QEvent::GraphicsSceneMouseRelease, to);
}

} // namespace

class tst_CKXChatViewItemText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void geometry_data();
    void geometry();
    void sentenceWrapsAtBlanks_data();
    void sentenceWrapsAtBlanks();
    void hitTest_data();
    void hitTest();
    void selectAndCopy_data();
    void selectAndCopy();
    void selectionAcrossWrapPoint();
    void wholeTextWhenSelectedInScene();
    void pressOnFailedMarkSendsAgain();

private:
    QTemporaryDir m_dir;
};

void tst_CKXChatViewItemText::initTestCase()
{
    startItemContext(m_dir.path());
}

void tst_CKXChatViewItemText::geometry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines"); // 0: more than one, count left to the font
    QTest::addColumn<bool>("wraps");

    QTest::newRow("short") << "你好" << 1 << false;
    QTest::newRow("short latin") << "ok" << 1 << false;
    QTest::newRow("line feed") << "第一行\n第二行" << 2 << false;
    QTest::newRow("line separator") << QStringLiteral("第一行\u2028second") << 2 << false;
    QTest::newRow("tab becomes a blank") << "a\tb" << 1 << false;
    // A single word wider than the line offers no blank to wrap at, so it has to break between
    // letters.
    QTest::newRow("long word breaks inside") << QString(200, QLatin1Char('w')) << 0 << true;
    QTest::newRow("wrapped mixed script")
        << QStringLiteral("询价单 inquiry 报价 quote, ").repeated(12) << 0 << true;
}

void tst_CKXChatViewItemText::geometry()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(bool, wraps);

    KXItemTestView t(0, kViewWidth);
    TextRow row = addText(t, text);
    const QFont font = t.view.getTextFont();
    const QFontMetrics metrics(font);
    const QStringList shown = row.item->displayText().split(QLatin1Char('\n'));
    if (lines > 0)
        QCOMPARE(shown.size(), lines);
    else
        QVERIFY(shown.size() > 1);

    QString expected = text;
    // Line feeds are removed from the expected text and the shown lines are joined without any, so
    // wrap points do not count as a difference. The rest must come through unchanged, with a tab
    // turned into one blank.
    expected.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QChar(0x2028), QLatin1Char('\n'));
    expected.remove(QLatin1Char('\n'));
    QCOMPARE(shown.join(QString()), expected);

    int widest = 0;
    for (const QString &line : shown) {
        QVERIFY2(charsWidth(metrics, line) <= kMaxTextWidth, qPrintable(line));
        widest = qMax(widest, charsWidth(metrics, line));
    }
    const QSize content = row.item->getContentRect().size().toSize();
    QCOMPARE(row.item->lineHeight(), qMax(metrics.height(), 20));
    // Once the text wraps, the bubble takes the full width even if its widest line falls short of
    // it; otherwise it fits the widest line.
    QCOMPARE(content.width(), (wraps ? kMaxTextWidth : widest) + 2 * kMargin);
    // Two lines at a line height of 20 give 2 * 20 + 12 = 52. The row adds 30 for the title and
    // the space above and below, which makes 82.
    QCOMPARE(content.height(), shown.size() * row.item->lineHeight() + 2 * kMargin);
    QCOMPARE(row.item->rect().height(), double(content.height() + 30));
}

void tst_CKXChatViewItemText::sentenceWrapsAtBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("english sentence")
        << QStringLiteral("Please send the message with the quotation for these parts before Friday. ").repeated(6);
    QTest::newRow("english among chinese")
        << QStringLiteral("询价 message 请确认 quotation 订单 delivery tomorrow morning ").repeated(8);
}

void tst_CKXChatViewItemText::sentenceWrapsAtBlanks()
{
    // Words stay whole: no line ends inside a word, and each line is as full
    // as the next line's first word allows.
    QFETCH(QString, text);
    KXItemTestView t(0, kViewWidth);
    TextRow row = addText(t, text);
    const QFontMetrics metrics(t.view.getTextFont());
    const QStringList shown = row.item->displayText().split(QLatin1Char('\n'));
    QVERIFY(shown.size() > 2);
    QCOMPARE(shown.join(QString()), text);
    for (int i = 0; i + 1 < shown.size(); ++i) {
        const QString &line = shown.at(i);
        const QString &next = shown.at(i + 1);
        // A letter or digit below 0x2e80 on both sides of the break means a word was cut.
        // Ideographs are left out of the test because a line may end between two of them.
        const bool latinAcross = line.back().isLetterOrNumber() && line.back().unicode() < 0x2e80
                                 && next.front().isLetterOrNumber() && next.front().unicode() < 0x2e80;
        QVERIFY2(!latinAcross, qPrintable(line + QLatin1Char('|') + next));
        QVERIFY2(charsWidth(metrics, line) <= kMaxTextWidth, qPrintable(line));
        // The other half of the rule: the next word must not have fitted, so breaking a line too
        // early fails as well.
        QVERIFY2(charsWidth(metrics, line + firstWord(next)) > kMaxTextWidth,
                 qPrintable(line + QLatin1Char('|') + next));
    }
}

void tst_CKXChatViewItemText::hitTest_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("first") << 0;
    QTest::newRow("latin") << 4;
    QTest::newRow("blank") << 5;
    QTest::newRow("chinese") << 12;
    QTest::newRow("last") << 13;
}

void tst_CKXChatViewItemText::hitTest()
{
    QFETCH(int, index);
    KXItemTestView t;
    // The text has 14 characters: "hello" is 0 to 4, a blank 5, "world" 6 to 10, a blank 11, and
    // the two ideographs are 12 and 13.
    TextRow row = addText(t, QStringLiteral("hello world 你好"));
    QCOMPARE(row.item->hitTestChar(charCenter(row.item, t.view.getTextFont(), index)), index);

    const QRectF content = row.item->getContentRect();
    QCOMPARE(row.item->hitTestChar(QPointF(content.left() + 1, content.center().y())), 0); // in the margin
    // Inside the bubble a point beyond the text counts as the nearest end, here the last
    // character. Only outside the content is the answer -1.
    QCOMPARE(row.item->hitTestChar(QPointF(content.right() - 1, content.center().y())), 13);
    QCOMPARE(row.item->hitTestChar(QPointF(content.right() + 5, content.center().y())), -1);
}

void tst_CKXChatViewItemText::selectAndCopy_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("left to right") << 2 << 7;
    QTest::newRow("right to left") << 7 << 2;
    QTest::newRow("one character") << 12 << 12;
}

void tst_CKXChatViewItemText::selectAndCopy()
{
    QFETCH(int, from);
    QFETCH(int, to);
    const QString text = QStringLiteral("hello world 你好");
    KXItemTestView t;
    TextRow row = addText(t, text);
    const QFont font = t.view.getTextFont();
    drag(row.item, charCenter(row.item, font, from), charCenter(row.item, font, to));

    // Both ends belong to the selection, whichever way the mouse went. From 2 to 7 that is 7 - 2 +
    // 1 = 6 characters, "llo wo".
    const QString expected = text.mid(qMin(from, to), qAbs(to - from) + 1);
    QCOMPARE(row.item->getSelectedText(), expected);
    row.item->copyToClipboard();
    QCOMPARE(QApplication::clipboard()->text(), expected);

    // A new press starts again.
    sendMouse(row.item, QEvent::GraphicsSceneMousePress, charCenter(row.item, font, 0));
    QCOMPARE(row.item->getSelectedText(), QString());
}

void tst_CKXChatViewItemText::selectionAcrossWrapPoint()
{
    KXItemTestView t;
    TextRow row = addText(t, QString(200, QLatin1Char('w')));
    const QStringList lines = row.item->displayText().split(QLatin1Char('\n'));
    QVERIFY(lines.size() > 1);
    const int firstLength = lines.first().size();
    const QFont font = t.view.getTextFont();
    // With a first line of n characters, index n is the wrap point itself. The drag from n - 2 to
    // n + 2 covers two letters, the line feed and two more letters, so the copied text keeps the
    // break.
    drag(row.item, charCenter(row.item, font, firstLength - 2), charCenter(row.item, font, firstLength + 2));
    QCOMPARE(row.item->getSelectedText(), QStringLiteral("ww\nww"));
}

void tst_CKXChatViewItemText::wholeTextWhenSelectedInScene()
{
    KXItemTestView t;
    TextRow row = addText(t, QStringLiteral("甲\u2028乙"));
    QCOMPARE(row.item->getSelectedText(), QString());
    // Selecting the item in the scene, without any drag, makes the whole text the selection, with
    // the line separator as a line feed.
    row.item->setSelected(true);
    QCOMPARE(row.item->getSelectedText(), QStringLiteral("甲\n乙"));
}

void tst_CKXChatViewItemText::pressOnFailedMarkSendsAgain()
{
    KXItemTestView t;
    TextRow row = addText(t, QStringLiteral("hello"), QStringLiteral("100"));
    row.message->setSendStatus(KXMessage::SendFailed);
    t.paint();
    const QRectF content = row.item->getContentRect();
    // The status area is 18 px wide and 6 px away from the bubble, so it starts 24 px to the left,
    // and 9 px more is its middle.
    const QPointF mark(content.left() - 24 + 9, content.center().y()); // own: status left of the bubble
    sendMouse(row.item, QEvent::GraphicsSceneMousePress, mark);
    // Moving into the text after a press on the mark must not start a selection, as that press was
    // already used for sending again.
    sendMouse(row.item, QEvent::GraphicsSceneMouseMove, charCenter(row.item, t.view.getTextFont(), 3));
    QCOMPARE(notifiedIds(t.view), QList<int>{10});
    QCOMPARE(row.item->getSelectedText(), QString());
}

QTEST_MAIN(tst_CKXChatViewItemText)
#include "tst_CKXChatViewItemText.moc"
